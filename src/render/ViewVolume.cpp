/*
 * Keeps the camera as matrices ready for GL, stored column by column, and as five planes for
 * culling. The lens gives the two projections, the eye and its target give the view and facing
 * matrices, and makePlanes combines both. Only placeEye calls makePlanes, so a new lens reaches
 * the planes at the next placeEye: set the lens first, as the constructor does. The load and apply
 * methods change GL's matrices and nothing in the object.
 */
#include "render/ViewVolume.h"

#include "base/Angles.h"
#include "ogl/OpenGl.h"

#include <cmath>

namespace vorlak {

namespace {

using Vector = std::array<float, 3>;

constexpr ViewVolume::Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

float dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector combine(const Vector& a, float s, const Vector& b, float t, const Vector& c) {
    return {a[0] + s * b[0] + t * c[0], a[1] + s * b[1] + t * c[1], a[2] + s * b[2] + t * c[2]};
}

bool isFinite(const Vector& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

} // namespace

ViewVolume::ViewVolume() {
    viewMatrix = kIdentity;
    facingMatrix = kIdentity;
    projectionMatrix = kIdentity;
    farProjectionMatrix = kIdentity;
    setLens(kPi / 4.0f, 1.0f, 100.0f, 1, 1, 1);
    placeEye({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
}

// The heights and the distance between near and far must not be zero, as they are divided by.
// Refilling the matrices also removes any stereo shift, so setStereoShift has to come after this.
void ViewVolume::setLens(float newFov, float newNear, float newFar, int width, int height, int viewHeight) {
    fov = newFov;
    nearDistance = newNear;
    farDistance = newFar;
    const float e = 1.0f / std::tan(fov / 2.0f);
    // The share of the window height that the view leaves free at the bottom; it moves the
    // picture's centre up. Height 600 and view height 480 give s = 0.2, so the view spans -0.6 to
    // 1 around 0.2.
    const float s = 1.0f - static_cast<float>(viewHeight) / static_cast<float>(height);

    projectionMatrix.fill(0.0f);
    projectionMatrix[0] = e;
    projectionMatrix[5] = (1.0f - s) * e * static_cast<float>(width) / static_cast<float>(viewHeight);
    projectionMatrix[8] = 0.0f;
    projectionMatrix[9] = -s;
    projectionMatrix[11] = -1.0f;
    projectionMatrix[12] = 0.0f;
    projectionMatrix[15] = 0.0f;
    farProjectionMatrix = projectionMatrix;
    projectionMatrix[10] = -(farDistance + nearDistance) / (farDistance - nearDistance);
    projectionMatrix[14] = -2.0f * farDistance * nearDistance / (farDistance - nearDistance);
    const float farther = 10.0f * farDistance;
    farProjectionMatrix[10] = -(farther + nearDistance) / (farther - nearDistance);
    farProjectionMatrix[14] = -2.0f * farther * nearDistance / (farther - nearDistance);

    const float radius = 0.25f * e * static_cast<float>(height);
    area = kPi * radius * radius;
}

void ViewVolume::placeEye(const std::array<float, 3>& newEye, const std::array<float, 3>& target) {
    eye = newEye;
    const Vector toTarget{target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const float length = std::sqrt(dot(toTarget, toTarget));
    // With the target at the eye this divides zero by zero; the NaN is not an error here, as the
    // test below rejects it.
    const Vector newDirection{toTarget[0] / length, toTarget[1] / length, toTarget[2] / length};
    const float flat = std::sqrt(newDirection[0] * newDirection[0] + newDirection[1] * newDirection[1]);
    // Straight up, straight down or at the eye there is no horizontal right vector: keep the frame.
    if (length > 0.0f && flat > 0.0f && isFinite(newDirection) && std::isfinite(flat)) {
        direction = newDirection;
        right = {direction[1] / flat, -direction[0] / flat, 0.0f};
        up = {right[1] * direction[2], -right[0] * direction[2],
              right[0] * direction[1] - right[1] * direction[0]};
    }

    viewMatrix = kIdentity;
    for (int column = 0; column < 3; ++column) {
        viewMatrix[static_cast<std::size_t>(4 * column)] = right[column];
        viewMatrix[static_cast<std::size_t>(4 * column + 1)] = up[column];
        viewMatrix[static_cast<std::size_t>(4 * column + 2)] = -direction[column];
    }
    // Moves the eye to the origin, in rotated axes: an eye at height 5 that looks along +y gets -5
    // in element 13.
    for (std::size_t i = 0; i < 3; ++i)
        viewMatrix[12 + i] =
            -(viewMatrix[i] * eye[0] + viewMatrix[4 + i] * eye[1] + viewMatrix[8 + i] * eye[2]);

    facingMatrix = kIdentity;
    // The transpose of a rotation is its inverse, so this matrix undoes the view's rotation and
    // turns a flat shape towards the viewer.
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            facingMatrix[4 * column + row] = viewMatrix[4 * row + column];

    makePlanes();
}

void ViewVolume::makePlanes() {
    // At distance 1 ahead of the eye, a point a to the right projects one unit right of the
    // centre, and a point b up one unit above it.
    const float a = 1.0f / projectionMatrix[0];
    const float b = 1.0f / projectionMatrix[5];
    const Vector bottomLeft = combine(direction, -a, right, -b, up);
    const Vector bottomRight = combine(direction, a, right, -b, up);
    const Vector topRight = combine(direction, a, right, b, up);
    const Vector topLeft = combine(direction, -a, right, b, up);

    planes[0] = {direction[0], direction[1], direction[2], -(dot(eye, direction) + nearDistance)};
    // The order of u and v makes the normal point into the view; swapping them would cull what is
    // visible. The normal has unit length so that isSphereOutside gets true distances.
    const auto sidePlaneThrough = [this](const Vector& u, const Vector& v) {
        Vector normal = cross(u, v);
        const float length = std::sqrt(dot(normal, normal));
        normal = {normal[0] / length, normal[1] / length, normal[2] / length};
        return Plane{normal[0], normal[1], normal[2], -dot(normal, eye)};
    };
    planes[1] = sidePlaneThrough(bottomLeft, topLeft);
    planes[2] = sidePlaneThrough(topRight, bottomRight);
    planes[3] = sidePlaneThrough(bottomRight, bottomLeft);
    planes[4] = sidePlaneThrough(topLeft, topRight);
}

void ViewVolume::setStereoShift(float eyeSeparation, float focalDistance) {
    // The two terms cancel at the focal distance, where both eyes see the same picture. With
    // projectionMatrix[0] = 1, separation 0.2 and focal distance 10, a is 0.1 and b is 0.01, and
    // 0.1 - 10 * 0.01 = 0.
    const float a = eyeSeparation * 0.5f * projectionMatrix[0];
    const float b = a / focalDistance;
    projectionMatrix[12] = farProjectionMatrix[12] = a;
    projectionMatrix[8] = farProjectionMatrix[8] = b;
}

void ViewVolume::loadProjection() const {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projectionMatrix.data());
    glMatrixMode(GL_MODELVIEW);
}

void ViewVolume::loadFarProjection() const {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(farProjectionMatrix.data());
    glMatrixMode(GL_MODELVIEW);
}

void ViewVolume::applyView() const { glMultMatrixf(viewMatrix.data()); }

void ViewVolume::applyRotationOnly() const {
    glMultMatrixf(viewMatrix.data());
    // Cancels the translation inside the view matrix, so that what is drawn next stays centred on
    // the eye.
    glTranslatef(eye[0], eye[1], eye[2]);
}

void ViewVolume::applyFacingRotation() const { glMultMatrixf(facingMatrix.data()); }

} // namespace vorlak
