#pragma once
// A particle emitter read from a particle file: an XML property list holding one dictionary.
// Keys (a missing key takes the default; a value of the wrong type is logged and replaced by
// the default; a key not listed here is logged and ignored):
//
//   maxParticles              integer       50     most particles alive at once (up to 10000);
//                                                  births beyond wait
//   duration                  real, s       -1     how long the emitter gives birth; -1 = forever
//   emissionRate              real, 1/s     maxParticles / life   births per second
//   life, lifeVariance        real, s       1, 0   a particle's life time
//   speed, speedVariance      real, u/s     100, 0 starting speed
//   angle, angleVariance      real, deg     90, 0  starting direction: 0 along +x, counter-
//                                                  clockwise (90 is up)
//   gravityX, gravityY        real, u/s²    0, 0   constant acceleration
//   positionVarianceX, -Y     real, units   0, 0   half-range of the birth point
//   startColor, -Variance     4 reals 0..1  1 1 1 1, 0 0 0 0   colour at birth (r, g, b, a)
//   endColor, -Variance       4 reals 0..1  1 1 1 0, 0 0 0 0   colour at death
//   startSize, -Variance      real, units   32, 0  width and height at birth
//   endSize, -Variance        real, units   -1, 0  size at death; -1 keeps the start size
//   startSpin, -Variance      real, deg     0, 0   rotation at birth, clockwise
//   endSpin, -Variance        real, deg     0, 0   rotation at death
//   texture                   string        none   the particle picture (asset name)
//   blendAdditive             bool          false  add colour to what is behind (glow)
//
// Every variance is a half-range: value + variance * r, r uniform in [-1, 1] from the engine's
// generator, drawn at birth. Colour, size and spin move linearly from start to end over the
// particle's life; colours are clamped to 0..1 and a size below 0 counts as 0.
//
// Particles live in the space of the emitter's parent: they are born at the emitter's
// position and then keep to the parent, not to the emitter (moving the emitter leaves the
// older particles where they were). The emitter's tint and opacity apply to them.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const ParticleColor&) const = default;
};

struct ParticleConfig {
    static constexpr int kMostParticles = 10000;  // a file asking for more gets this many
    int maxParticles = 50;
    float duration = -1;
    std::optional<float> emissionRate;  // unset: maxParticles / life
    float life = 1, lifeVariance = 0;
    float speed = 100, speedVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 gravity{};
    Vec2 positionVariance{};
    ParticleColor startColor{}, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    float startSize = 32, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    std::string texture;
    bool blendAdditive = false;

    // Births per second actually used.
    float rate() const;
    // Reads the dictionary of a particle file; `source` names it in log lines.
    static ParticleConfig fromValue(const Value& dict, const std::string& source);
};

class ParticleSystem;
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

class ParticleSystem : public Node {
public:
    // Null, with a warning naming the file, when it is missing or not a dictionary.
    static ParticleSystemPtr create(const std::string& file);
    static ParticleSystemPtr createWithConfig(const ParticleConfig& config);

    // When a finite emitter has finished and its last particle has died, leave the parent.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Starts emitting afresh: particles alive go, the duration counts from now.
    void resetSystem();
    // Stops births; particles alive live out their lives.
    void stopSystem();
    // True while the emitter gives birth.
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const ParticleConfig& config() const { return config_; }
    // Where each live particle is, in the parent's space.
    std::vector<Vec2> particlePositions() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override;
    std::string describe() const override;

private:
    explicit ParticleSystem(const ParticleConfig& config);
    struct Particle {
        Vec2 pos, vel;
        ParticleColor color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    void emit();

    ParticleConfig config_;
    std::string file_;
    TexturePtr texture_;
    std::vector<Particle> particles_;
    std::vector<SDL_Vertex> vertices_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

// The name games written for this kind of engine expect.
using ParticleSystemQuad = ParticleSystem;

}  // namespace engine
