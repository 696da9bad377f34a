#pragma once

/// Window events and keys during play: quit, redraw, resize, minimise and restore, pointer
/// motion, and every key, which goes to the focused control, the key bindings, quick messages or
/// the tank's keyboard driving.

#include "config/KeyEvent.h"

namespace vorlak {

class DisplayDevice;

/// Takes the display's next event, if any, and handles it.
void handleWindowEvent(DisplayDevice& display);
/// Handles events while the display has them and no quit was asked for.
void processWindowEvents();
/// A key while there is no tank: to the open menu, else to the bindings.
void dispatchKey(const KeyEvent& key, bool pressed);
/// A key while there is a tank.
void processPlayingKey(const KeyEvent& key, bool pressed);
/// Runs the key's binding; true when the key was used.
bool handleKeyBinding(const KeyEvent& key, bool pressed);

} // namespace vorlak
