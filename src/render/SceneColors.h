#pragma once

/// The colour calls of every draw node.
///
/// Draw nodes never call the GL colour functions themselves: they go through these, which the
/// background renderer switches off while it draws the nodes' shadows, so that the same draw code
/// lays down bare geometry in the shadow colour set beforehand.

namespace vorlak {

void sceneColor3f(float red, float green, float blue);
void sceneColor4f(float red, float green, float blue, float alpha);
void sceneColor4fv(const float* rgba);
void sceneColor3fv(const float* rgb);
/// The stipple pattern of an opacity in [0, 1].
void sceneStipple(float opacity);

/// True makes the five calls do nothing; false restores them.
void suppressSceneColors(bool suppressed);
bool areSceneColorsSuppressed();

} // namespace vorlak
