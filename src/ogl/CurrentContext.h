#pragma once

/// Whether the calling thread has an OpenGL context current.
///
/// Handles release their GL objects only then: a texture or list dropped while the window has no
/// context (between losing one and making the next) or after the window is gone is simply forgotten,
/// since its names went with the context.

namespace vorlak {

bool isGlContextCurrent();

} // namespace vorlak
