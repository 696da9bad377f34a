/*
 * Keeps one program-wide count of setting changes and brings callers' stamps up to date when they
 * differ from it.
 */
#include "render/RenderSettings.h"

namespace vorlak {

namespace {
int settingsCounter = 0;
} // namespace

int RenderSettings::counter() { return settingsCounter; }

void RenderSettings::markChanged() { ++settingsCounter; }

bool RenderSettings::isStyleCurrent(int& stamp) {
    if (stamp == settingsCounter) return true;
    stamp = settingsCounter;
    return false;
}

} // namespace vorlak
