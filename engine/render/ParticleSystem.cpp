/*
 * Simulates and draws a particle emitter described by a property list or a config built in code.
 * The dictionary is read over a default config, so a rejected value leaves its default in place.
 * Each update first gives the births that are due, then ends the emitter if its duration has run
 * out, and then ages and moves the particles, including those just born. Every particle gets its
 * random values and its rates of change at birth, so later steps are plain additions. Drawing
 * rebuilds one triangle list from the live particles and submits it in a single call.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Uniform in [-1, 1].
float spread() {
    return static_cast<float>(Random::real01() * 2.0 - 1.0);
}
// A variance of 0 draws no random number, so which variances are set affects how far the generator
// advances per birth.
float vary(float value, float variance) {
    return variance == 0 ? value : value + variance * spread();
}

// Each channel is varied on its own and clamped, so the start and end colours that the rates are
// worked out from lie in 0..1.
ParticleColor varyColor(const ParticleColor& c, const ParticleColor& v) {
    auto one = [](float value, float variance) {
        return std::clamp(vary(value, variance), 0.0f, 1.0f);
    };
    return {one(c.r, v.r), one(c.g, v.g), one(c.b, v.b), one(c.a, v.a)};
}

// The readers write to their output only when the type fits; otherwise the value already there,
// the default, stays. The source name is held by reference, so a reader must not outlive it.
struct Reader {
    const std::string& source;

    void wrongType(const std::string& key, const Value& v, const char* wanted) const {
        logWarning("particles %s: %s is %s, not %s; using the default", source.c_str(), key.c_str(),
                   Value::typeName(v.type()), wanted);
    }
    void number(const std::string& key, const Value& v, float& out) const {
        if (v.isNumber())
            out = static_cast<float>(v.asReal());
        else
            wrongType(key, v, "a number");
    }
    void integer(const std::string& key, const Value& v, int& out) const {
        // A real number is refused here. The clamp is done in 64 bits before narrowing, so 20000
        // becomes 10000 and a negative count becomes 0.
        if (v.type() == Value::Type::Int)
            out = static_cast<int>(std::clamp<int64_t>(v.asInt(), 0, ParticleConfig::kMostParticles));
        else
            wrongType(key, v, "an integer");
    }
    // Accepts the colour only as a whole: one element that is not a number rejects all four.
    // Values outside 0..1 pass here and are clamped at birth.
    void color(const std::string& key, const Value& v, ParticleColor& out) const {
        const bool ok = v.isList() && v.size() == 4 &&
                        std::all_of(v.asList().begin(), v.asList().end(),
                                    [](const Value& e) { return e.isNumber(); });
        if (!ok) {
            wrongType(key, v, "an array of 4 numbers");
            return;
        }
        out = {static_cast<float>(v.at(0).asReal()), static_cast<float>(v.at(1).asReal()),
               static_cast<float>(v.at(2).asReal()), static_cast<float>(v.at(3).asReal())};
    }
};

}  // namespace

// An explicit rate wins, with negatives counted as 0. Otherwise 50 particles with a life of 2 s
// give 25 births per second, which keeps about the full number alive. A life of 0 or less gives no
// births rather than a division by zero.
float ParticleConfig::rate() const {
    if (emissionRate) return std::max(0.0f, *emissionRate);
    return life > 0 ? static_cast<float>(maxParticles) / life : 0.0f;
}

ParticleConfig ParticleConfig::fromValue(const Value& dict, const std::string& source) {
    ParticleConfig c;
    if (!dict.isMap()) {
        logWarning("particles %s: the file holds %s, not a dictionary", source.c_str(),
                   Value::typeName(dict.type()));
        return c;
    }
    const Reader r{source};
    using Field = std::function<void(const std::string&, const Value&)>;
    // These helpers bind a key to a field of the config by reference. The table built from them is
    // used only within this call, while the config and the reader still exist.
    auto num = [&r](float& f) -> Field {
        return [&r, &f](const std::string& k, const Value& v) { r.number(k, v, f); };
    };
    auto col = [&r](ParticleColor& f) -> Field {
        return [&r, &f](const std::string& k, const Value& v) { r.color(k, v, f); };
    };
    float rate = 0;
    const std::pair<const char*, Field> fields[] = {
        {"maxParticles",
         [&](const std::string& k, const Value& v) { r.integer(k, v, c.maxParticles); }},
        {"duration", num(c.duration)},
        {"emissionRate",
         [&](const std::string& k, const Value& v) {
             // The optional is set only for a number, so a value of the wrong type still leaves
             // the rate to be derived from the count and the life.
             if (v.isNumber()) {
                 r.number(k, v, rate);
                 c.emissionRate = rate;
             } else {
                 r.wrongType(k, v, "a number");
             }
         }},
        {"life", num(c.life)},
        {"lifeVariance", num(c.lifeVariance)},
        {"speed", num(c.speed)},
        {"speedVariance", num(c.speedVariance)},
        {"angle", num(c.angle)},
        {"angleVariance", num(c.angleVariance)},
        {"gravityX", num(c.gravity.x)},
        {"gravityY", num(c.gravity.y)},
        {"positionVarianceX", num(c.positionVariance.x)},
        {"positionVarianceY", num(c.positionVariance.y)},
        {"startColor", col(c.startColor)},
        {"startColorVariance", col(c.startColorVariance)},
        {"endColor", col(c.endColor)},
        {"endColorVariance", col(c.endColorVariance)},
        {"startSize", num(c.startSize)},
        {"startSizeVariance", num(c.startSizeVariance)},
        {"endSize", num(c.endSize)},
        {"endSizeVariance", num(c.endSizeVariance)},
        {"startSpin", num(c.startSpin)},
        {"startSpinVariance", num(c.startSpinVariance)},
        {"endSpin", num(c.endSpin)},
        {"endSpinVariance", num(c.endSpinVariance)},
        {"texture",
         [&](const std::string& k, const Value& v) {
             if (v.isText())
                 c.texture = v.asText();
             else
                 r.wrongType(k, v, "a string");
         }},
        {"blendAdditive",
         [&](const std::string& k, const Value& v) {
             if (v.type() == Value::Type::Bool)
                 c.blendAdditive = v.asBool();
             else
                 r.wrongType(k, v, "a bool");
         }},
    };
    // Going through the file's keys rather than the table is what lets unknown keys be reported;
    // absent keys simply keep their defaults.
    for (const auto& entry : dict.asMap()) {
        // Named, not bound: clang 14 cannot capture a structured binding.
        const std::string& key = entry.first;
        const Value& value = entry.second;
        auto it = std::find_if(std::begin(fields), std::end(fields),
                               [&](const auto& f) { return key == f.first; });
        if (it == std::end(fields))
            logWarning("particles %s: unknown key %s ignored", source.c_str(), key.c_str());
        else
            it->second(key, value);
    }
    return c;
}

ParticleSystemPtr ParticleSystem::create(const std::string& file) {
    std::optional<Value> dict = readPropertyList(file);
    if (!dict) return nullptr;
    // Checked here as well because fromValue() answers a non-dictionary with a default config,
    // which would otherwise become a working emitter.
    if (!dict->isMap()) {
        logWarning("particles %s: the file holds %s, not a dictionary", file.c_str(),
                   Value::typeName(dict->type()));
        return nullptr;
    }
    ParticleSystemPtr system = createWithConfig(ParticleConfig::fromValue(*dict, file));
    system->file_ = file;
    return system;
}

ParticleSystemPtr ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return ParticleSystemPtr(new ParticleSystem(config));
}

ParticleSystem::ParticleSystem(const ParticleConfig& config) : config_(config) {
    setAnchorPoint({0.5f, 0.5f});
    if (!config_.texture.empty()) texture_ = TextureCache::instance().addImage(config_.texture);
    // Births stop at the maximum, so neither list should have to grow later: each particle takes
    // at most six vertices, 300 for 50 particles.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    vertices_.reserve(static_cast<size_t>(config_.maxParticles) * 6);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Clearing the counter drops any part of a birth still pending. The elapsed time stands still from
// here, as update() advances it only while active.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    // A particle whose life comes out as 0 is removed later in the same update, before it can be
    // drawn.
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVariance));
    // The node's position is in its parent's space, so the particle is stored there and does not
    // follow later moves of the emitter.
    p.pos = getPosition() + Vec2{c.positionVariance.x * spread(), c.positionVariance.y * spread()};
    const float angle = vary(c.angle, c.angleVariance) * kPi / 180.0f;
    const float speed = vary(c.speed, c.speedVariance);
    p.vel = Vec2{std::cos(angle), std::sin(angle)} * speed;

    p.color = varyColor(c.startColor, c.startColorVariance);
    const ParticleColor end = varyColor(c.endColor, c.endColorVariance);
    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    const float endSize =
        c.endSize == -1 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVariance));
    p.rotation = vary(c.startSpin, c.startSpinVariance);
    const float endSpin = vary(c.endSpin, c.endSpinVariance);
    // Rates are per second of this particle's own life: from size 32 to 0 over 2 s is -16 per
    // second. With no life left the rates stay unset, which avoids dividing by zero.
    if (p.timeToLive > 0) {
        const float inv = 1.0f / p.timeToLive;
        p.deltaColor = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv,
                        (end.b - p.color.b) * inv, (end.a - p.color.a) * inv};
        p.deltaSize = (endSize - p.size) * inv;
        p.deltaRotation = (endSpin - p.rotation) * inv;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const size_t max = static_cast<size_t>(config_.maxParticles);
    if (active_) {
        const float rate = config_.rate();
        if (rate > 0) {
            const float every = 1.0f / rate;
            // Time builds up only while there is room, so a full emitter does not save up a burst
            // for later.
            if (particles_.size() < max) emitCounter_ += dt;
            // The births due, counted at once (a tiny interval subtracted one birth at a time
            // can leave the counter where it was), and never more than there is room for.
            const size_t room = max > particles_.size() ? max - particles_.size() : 0;
            // (An endless rate with nothing counted yet gives no number: no births.)
            const double due = static_cast<double>(emitCounter_) * rate;
            // Comparing with the room first keeps a huge or infinite count out of the integer
            // conversion. At 50 births per second and 0.05 s counted, 2.5 are due and 2 are born.
            const size_t births = due >= static_cast<double>(room) ? room : due >= 1 ? static_cast<size_t>(due) : 0;
            for (size_t i = 0; i < births; ++i) emit();
            // The unused fraction carries over, so the rate holds on average at any frame rate:
            // after 2 births of 0.02 s each, 0.01 of the 0.05 s remains.
            emitCounter_ = static_cast<float>(std::max(0.0, emitCounter_ - births * static_cast<double>(every)));
            // Births that found no room are not owed later.
            if (particles_.size() >= max) emitCounter_ = std::min(emitCounter_, every);
        }
        elapsed_ += dt;
        // Tested after the births, so the final step still emits and a duration of 0 gives a
        // single step of births. A negative duration never ends.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest. The index is not
            // advanced, so the one moved in is still processed this step. Drawing order therefore
            // does not follow birth order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity is updated before position, so gravity already affects this step's movement.
        p.vel += config_.gravity * dt;
        p.pos += p.vel * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Needs births to have stopped and no particle to be left. Leaving the parent is the last
    // step, so no member is touched after it.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(p.pos);
    return out;
}

void ParticleSystem::draw(Renderer& renderer, const Transform& world, const DrawState& state) {
    if (particles_.empty()) return;
    // Particles are kept in the parent's space.
    const Transform parentWorld = world * getNodeToParentTransform().inverse();
    const Color4 tint = displayedTint(state);
    // Clamping absorbs any small overshoot of the linear colour steps before scaling by the tint:
    // 0.5 with a tint of 200 gives 100.
    auto channel = [](float v, uint8_t t) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(t)));
    };
    vertices_.clear();
    for (const Particle& p : particles_) {
        const SDL_Color color{channel(p.color.r, tint.r), channel(p.color.g, tint.g),
                              channel(p.color.b, tint.b), channel(p.color.a, tint.a)};
        // Particles that would not show add no vertices; the test uses the rounded alpha, after
        // the tint's opacity is applied.
        if (color.a == 0 || p.size <= 0) continue;
        // Clockwise on screen is negative in y-up space.
        const float rad = -p.rotation * kPi / 180.0f;
        const float h = p.size / 2;
        // These are the square's half-axes after rotation. Size 32 turned by 90 degrees gives ax =
        // (0, -16) and ay = (16, 0), so the picture's right side points down.
        const Vec2 ax = Vec2{std::cos(rad), std::sin(rad)} * h;
        const Vec2 ay = Vec2{-std::sin(rad), std::cos(rad)} * h;
        // Top left, top right, bottom left, bottom right in y-up space, matching the texture
        // coordinates below, whose second value grows downwards.
        const Vec2 corners[4] = {
            parentWorld.apply(p.pos - ax + ay), parentWorld.apply(p.pos + ax + ay),
            parentWorld.apply(p.pos - ax - ay), parentWorld.apply(p.pos + ax - ay)};
        const SDL_FPoint uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        // Two triangles that share the diagonal from top right to bottom left.
        for (int i : {0, 1, 2, 1, 3, 2})
            vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, uvs[i]});
    }
    renderer.drawTriangles(vertices_, texture_.get(),
                           config_.blendAdditive ? BlendMode::Additive : BlendMode::Normal);
}

std::string ParticleSystem::describe() const {
    return "ParticleSystem(" + (file_.empty() ? std::string("in memory") : file_) + ", " +
           std::to_string(particles_.size()) + " alive)";
}

}  // namespace engine
