#include "system/AppWindow.h"

#include "config/ErrorReporting.h"

#include <algorithm>
#include <string>

namespace vorlak {

void AppWindow::initJoystick(std::string_view deviceName) {
    reportError("joystick '{1}' not supported...", {std::string(deviceName)});
}

void AppWindow::getJoystick(int& x, int& y) const {
    x = 0;
    y = 0;
}

void AppWindow::addRedrawHook(Hook hook, void* userData) { redrawHooks.push_back({hook, userData}); }
void AppWindow::removeRedrawHook(Hook hook, void* userData) { removeHook(redrawHooks, hook, userData); }
void AppWindow::runRedrawHooks() { runHooks(redrawHooks); }

void AppWindow::addResizeHook(Hook hook, void* userData) { resizeHooks.push_back({hook, userData}); }
void AppWindow::removeResizeHook(Hook hook, void* userData) { removeHook(resizeHooks, hook, userData); }
void AppWindow::runResizeHooks() { runHooks(resizeHooks); }

void AppWindow::removeHook(std::vector<HookEntry>& hooks, Hook hook, void* userData) {
    const auto found = std::find(hooks.begin(), hooks.end(), HookEntry{hook, userData});
    if (found != hooks.end()) hooks.erase(found);
}

void AppWindow::runHooks(const std::vector<HookEntry>& hooks) {
    // The length is taken once, so hooks added during the walk are not called in it; a hook may also
    // remove entries, so each step checks the list as it now stands and copies the entry before the
    // call.
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count && i < hooks.size(); ++i) {
        const HookEntry entry = hooks[i];
        if (entry.hook) entry.hook(entry.userData);
    }
}

} // namespace vorlak
