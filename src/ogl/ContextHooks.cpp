#include "ogl/ContextHooks.h"

#include <vector>

namespace vorlak {

namespace {

struct HookEntry {
    ContextHook hook;
    void* data;
};

// Never destroyed: objects that live until the process ends keep their hooks in it.
std::vector<HookEntry>& hookList() {
    static auto* hooks = new std::vector<HookEntry>;
    return *hooks;
}

int generation = 0;

} // namespace

void addContextHook(ContextHook hook, void* data) {
    if (!hook) return;
    hookList().push_back({hook, data});
}

void removeContextHook(ContextHook hook, void* data) {
    auto& hooks = hookList();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if (it->hook == hook && it->data == data) {
            hooks.erase(std::next(it).base());
            return;
        }
    }
}

void runContextHooks() {
    ++generation;
    // A hook may add or remove hooks (a texture made while lists are rebuilt): walk a snapshot, and
    // skip the entries that an earlier hook removed.
    const std::vector<HookEntry> snapshot = hookList();
    for (const auto& entry : snapshot) {
        bool stillThere = false;
        for (const auto& live : hookList()) {
            if (live.hook == entry.hook && live.data == entry.data) {
                stillThere = true;
                break;
            }
        }
        if (stillThere) entry.hook(entry.data);
    }
}

int contextGeneration() { return generation; }

} // namespace vorlak
