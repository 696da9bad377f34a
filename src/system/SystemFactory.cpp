#include "system/SystemFactory.h"

#include "system/AudioDevice.h"

namespace vorlak {

namespace {
std::unique_ptr<SystemFactory>& factoryInstance() {
    static std::unique_ptr<SystemFactory> factory;
    return factory;
}
} // namespace

SystemFactory& SystemFactory::getInstance() {
    auto& factory = factoryInstance();
    if (!factory) factory = makePlatformFactory();
    return *factory;
}

void SystemFactory::destroyInstance() { factoryInstance().reset(); }

AudioDevice& getAudioDevice() {
    // Never deleted: the audio thread may still be winding down while the process exits.
    static AudioDevice* const device = SystemFactory::getInstance().createAudioDevice().release();
    return *device;
}

} // namespace vorlak
