/*
 * Keeps one rebuild function for the whole program in a function-local static, which is
 * constructed empty on first use.
 */
#include "system/ContextRebuild.h"

#include <utility>

namespace vorlak {

namespace {
std::function<void()>& installedRebuild() {
    static std::function<void()> rebuild;
    return rebuild;
}
} // namespace

void setContextRebuild(std::function<void()> rebuild) { installedRebuild() = std::move(rebuild); }

void runContextRebuild() {
    if (const auto& rebuild = installedRebuild()) rebuild();
}

} // namespace vorlak
