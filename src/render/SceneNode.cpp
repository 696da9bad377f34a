/*
 * Tests a node's bounding sphere against the view volume and, from that, decides which of the
 * node's pieces are queued for a frame.
 */
#include "render/SceneNode.h"

#include "render/RenderSettings.h"
#include "render/SceneColors.h"
#include "render/ViewVolume.h"

namespace vorlak {

float SceneNode::squaredDistanceFrom(const std::array<float, 3>& eye) const {
    const float dx = sphere[0] - eye[0];
    const float dy = sphere[1] - eye[1];
    const float dz = sphere[2] - eye[2];
    return dx * dx + dy * dy + dz * dz;
}

bool SceneNode::isSphereOutside(const std::array<float, 4>& sphere, const ViewVolume& view) {
    for (int index = 0; index < 5; ++index) {
        const auto& plane = view.sidePlane(index);
        const float d = plane[0] * sphere[0] + plane[1] * sphere[1] + plane[2] * sphere[2] + plane[3];
        // The sphere holds its radius squared, so d is squared too; the sign is tested first
        // because squaring loses it. With sphere[3] = 4, d = -3 is outside and d = -2 is not.
        if (d < 0.0f && d * d > sphere[3]) return true;
    }
    return false;
}

bool SceneNode::isOutsideView(const ViewVolume& view) const { return isSphereOutside(sphere, view); }

int SceneNode::splitAlongPlane(const Plane&, std::unique_ptr<SceneNode>&, std::unique_ptr<SceneNode>&) const {
    return 1;
}

void SceneNode::queueForFrame(ViewRenderer& renderer, const ViewVolume& view) {
    // Comes before the culling test, since a node out of view can still throw a shadow into it.
    queueShadowNodes(renderer);
    if (isOutsideView(view)) return;
    if (!RenderSettings::isStyleCurrent(settingsStamp)) applyRenderSettings(renderer);
    queueDrawNodes(renderer);
}

void SceneNode::suppressColors(bool suppressed) { suppressSceneColors(suppressed); }

} // namespace vorlak
