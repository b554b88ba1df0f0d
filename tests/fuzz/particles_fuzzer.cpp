// Particle files: the property list read into an emitter's settings, and the emitter run for
// a second of play on them.
#include <cstddef>
#include <cstdint>

#include "engine/platform/PropertyList.h"
#include "engine/render/ParticleSystem.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    auto root = engine::parsePropertyList(data, size, "fuzz input");
    if (!root || !root->isMap()) return 0;
    const engine::ParticleConfig config = engine::ParticleConfig::fromValue(*root, "fuzz input");
    auto system = engine::ParticleSystem::createWithConfig(config);
    if (!system) return 0;
    for (int frame = 0; frame < 60; ++frame) system->update(1.0f / 60);
    // Never more alive than the settings allow, however wild they are.
    const size_t limit = config.maxParticles > 0 ? static_cast<size_t>(config.maxParticles) : 0;
    FUZZ_CHECK(system->getParticleCount() <= limit, "%zu particles alive over a limit of %zu",
               system->getParticleCount(), limit);
    return 0;
}
