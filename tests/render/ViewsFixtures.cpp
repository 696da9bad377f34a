/*
 * Supplies the pieces that scenes are staged from: flat faces that a plane can cut, moving
 * spheres, boxes made of faces, and a walk that collects what an index yields for an eye. A face
 * derives its plane and bounding sphere from its corners, so the halves of a cut go through the
 * same constructor. Deletion counters belong to the caller and must outlive the nodes that point
 * to them.
 */
#include "ViewsFixtures.h"

#include "GlTestWindow.h"
#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"
#include "render/SceneColors.h"
#include "render/ViewVolume.h"
#include "system/AppWindow.h"

#include <cmath>
#include <cstdlib>

namespace vorlak::views_test {

namespace {

// Positive in front of the plane and negative behind it. It is a true distance only for a normal
// of unit length.
float distanceTo(const SceneNode::Plane& plane, const Point& p) {
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

} // namespace

// The first three corners fix the plane, so they must not lie on one line, which would make the
// normal's length zero. Their order picks the side it faces: (-1, 10, 0), (1, 10, 0), (1, 10, 1)
// gives the normal (0, -1, 0) and the offset 10.
FaceNode::FaceNode(std::vector<Point> points, const Color& faceColor, int* deletionCount)
    : corners(std::move(points)), color(faceColor), deletions(deletionCount) {
    const Point& a = corners[0];
    const Point& b = corners[1];
    const Point& c = corners[2];
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    n = {n[0] / length, n[1] / length, n[2] / length};
    plane = {n[0], n[1], n[2], -(n[0] * a[0] + n[1] * a[1] + n[2] * a[2])};

    // The sphere sits at the average of the corners and reaches the farthest one, so it encloses
    // the whole face.
    Point centre{};
    for (const Point& p : corners)
        for (std::size_t i = 0; i < 3; ++i) centre[i] += p[i] / static_cast<float>(corners.size());
    float radiusSquared = 0.0f;
    for (const Point& p : corners) {
        const float dx = p[0] - centre[0], dy = p[1] - centre[1], dz = p[2] - centre[2];
        radiusSquared = std::max(radiusSquared, dx * dx + dy * dy + dz * dz);
    }
    setCenterFromVector(centre);
    setRadiusSquared(radiusSquared);
}

FaceNode::~FaceNode() {
    if (deletions) ++*deletions;
}

// Returns 1 for a face in front, -1 for one behind and 0 for one that is cut; only a cut fills
// front and back. A face lying in the plane counts as in front.
int FaceNode::splitAlongPlane(const Plane& cut, std::unique_ptr<SceneNode>& front,
                              std::unique_ptr<SceneNode>& back) const {
    constexpr float kOnPlane = 1.0e-4f;
    bool anyFront = false, anyBack = false;
    for (const Point& p : corners) {
        const float d = distanceTo(cut, p);
        anyFront = anyFront || d > kOnPlane;
        anyBack = anyBack || d < -kOnPlane;
    }
    if (!anyBack) return 1;
    if (!anyFront) return -1;

    std::vector<Point> frontCorners, backCorners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& p = corners[i];
        const Point& q = corners[(i + 1) % corners.size()];
        const float dp = distanceTo(cut, p), dq = distanceTo(cut, q);
        // A corner on the plane goes to both halves. New corners are added only where an edge runs
        // clearly from one side to the other, so none is doubled.
        if (dp >= -kOnPlane) frontCorners.push_back(p);
        if (dp <= kOnPlane) backCorners.push_back(p);
        if ((dp > kOnPlane && dq < -kOnPlane) || (dp < -kOnPlane && dq > kOnPlane)) {
            // The distances have opposite signs, so the divisor is not zero: with 3 and -1, t is
            // 0.75.
            const float t = dp / (dp - dq);
            const Point m{p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])};
            frontCorners.push_back(m);
            backCorners.push_back(m);
        }
    }
    // The halves share the original's counter, so their deletions are counted too.
    auto frontFace = std::make_unique<FaceNode>(std::move(frontCorners), color, deletions);
    auto backFace = std::make_unique<FaceNode>(std::move(backCorners), color, deletions);
    frontFace->state = backFace->state = state;
    front = std::move(frontFace);
    back = std::move(backFace);
    return 0;
}

// GL_POLYGON needs convex corners in order around the face.
void FaceNode::Piece::draw() {
    sceneColor4fv(face.color.data());
    glBegin(GL_POLYGON);
    for (const Point& p : face.corners) glVertex3fv(p.data());
    glEnd();
}

MovingNode::MovingNode(const Point& centre, int* deletionCount) : deletions(deletionCount) {
    setCenterFromVector(centre);
    setRadiusSquared(1.0f);
}

MovingNode::~MovingNode() {
    if (deletions) ++*deletions;
}

std::vector<std::unique_ptr<SceneNode>> boxFaces(const Point& l, const Point& h, const Color& color) {
    // Corners counter-clockwise seen from outside.
    const std::array<std::vector<Point>, 6> faces{{
        {{l[0], l[1], l[2]}, {h[0], l[1], l[2]}, {h[0], l[1], h[2]}, {l[0], l[1], h[2]}}, // -y
        {{h[0], h[1], l[2]}, {l[0], h[1], l[2]}, {l[0], h[1], h[2]}, {h[0], h[1], h[2]}}, // +y
        {{l[0], h[1], l[2]}, {l[0], l[1], l[2]}, {l[0], l[1], h[2]}, {l[0], h[1], h[2]}}, // -x
        {{h[0], l[1], l[2]}, {h[0], h[1], l[2]}, {h[0], h[1], h[2]}, {h[0], l[1], h[2]}}, // +x
        {{l[0], l[1], h[2]}, {h[0], l[1], h[2]}, {h[0], h[1], h[2]}, {l[0], h[1], h[2]}}, // top
        {{l[0], h[1], l[2]}, {h[0], h[1], l[2]}, {h[0], l[1], l[2]}, {l[0], l[1], l[2]}}, // bottom
    }};
    std::vector<std::unique_ptr<SceneNode>> nodes;
    float shade = 1.0f;
    for (const auto& corners : faces) {
        nodes.push_back(std::make_unique<FaceNode>(
            corners, Color{color[0] * shade, color[1] * shade, color[2] * shade, color[3]}));
        // The six sides get shades from 1.0 down to 0.5, so neighbouring sides can be told apart;
        // alpha stays as given.
        shade -= 0.1f;
    }
    return nodes;
}

std::vector<SceneNode*> walk(SceneIndex& index, const Point& eye) {
    ViewVolume view;
    view.placeEye(eye, {eye[0] + 1.0f, eye[1] + 1.0f, eye[2]});
    auto iterator = index.newIterator();
    // The eye is set before the restart, so the walk begins with the order for this eye. The
    // pointers returned do not own their nodes.
    iterator->setEye(view);
    iterator->restart();
    std::vector<SceneNode*> nodes;
    while (SceneNode* node = iterator->next()) nodes.push_back(node);
    return nodes;
}

AppWindow* openViewsWindow() {
    return testing_support::openTestWindow(kViewsWindowWidth, kViewsWindowHeight);
}

} // namespace vorlak::views_test
