#pragma once

/// The call by which a window announces that it has made a new OpenGL context.
///
/// Every GL object of the old context is gone then, and the drawing layers above must make theirs
/// again. They sit above this layer, so start-up installs the rebuild here and the windows call it.

#include <functional>

namespace vorlak {

/// Installs the rebuild (an empty function removes it).
void setContextRebuild(std::function<void()> rebuild);

/// Runs the installed rebuild, if any. The new context is current.
void runContextRebuild();

} // namespace vorlak
