// Particle files and the emitter's life: births, motion, the end of a finite emitter.
#include "EffectsFixture.h"
#include "Pictures.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"

namespace effects_test {
namespace {

using namespace engine;

// Wraps bare dictionary entries into a whole property list, so that a test spells out only the
// keys it is about. parse() below turns that text into a ParticleConfig from memory, without a
// file. The emitter tests further on start from such a config, from one filled in by hand or from
// a shipped file, and then step time forward and look at the particle count, the places or the
// active state.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

// Text that does not parse fails the calling test without stopping it, and an empty Value then
// goes on to fromValue(). The file name is only a label here, since the text is handed over
// directly.
ParticleConfig parse(const std::string& body) {
    const std::string text = plist(body);
    std::optional<Value> v = parsePropertyList(text.data(), text.size(), "test.plist");
    EXPECT_TRUE(v.has_value());
    return ParticleConfig::fromValue(v ? *v : Value(), "test.plist");
}

using ParticleConfigTest = ::testing::Test;

TEST_F(ParticleConfigTest, ReadsEveryKeyOfTheFormat) {
    Log::clear();
    const ParticleConfig c = parse(
        "<key>maxParticles</key><integer>12</integer><key>duration</key><real>0.5</real>"
        "<key>emissionRate</key><real>30</real><key>life</key><real>2</real><key>lifeVariance</"
        "key><real>0.5</real>"
        "<key>speed</key><integer>70</integer><key>speedVariance</key><real>7</real>"
        "<key>angle</key><real>45</real><key>angleVariance</key><real>5</real>"
        "<key>gravityX</key><real>1</real><key>gravityY</key><real>-2</real>"
        "<key>positionVarianceX</key><real>3</real><key>positionVarianceY</key><real>4</real>"
        "<key>startColor</key><array><real>0.1</real><real>0.2</real><real>0.3</real><real>0.4</"
        "real></array>"
        "<key>startColorVariance</key><array><real>0</real><real>0.5</real><real>0</real><real>0</"
        "real></array>"
        "<key>endColor</key><array><integer>1</integer><real>0</real><real>0</real><real>1</real></"
        "array>"
        "<key>endColorVariance</key><array><real>0.1</real><real>0</real><real>0</real><real>0</"
        "real></array>"
        "<key>startSize</key><real>10</real><key>startSizeVariance</key><real>1</real>"
        "<key>endSize</key><real>20</real><key>endSizeVariance</key><real>2</real>"
        "<key>startSpin</key><real>15</real><key>startSpinVariance</key><real>1.5</real>"
        "<key>endSpin</key><real>90</real><key>endSpinVariance</key><real>9</real>"
        "<key>texture</key><string>result/star_particle.png</string><key>blendAdditive</key><true/"
        ">");
    // An unknown key or a wrong type logs a warning, so a count of zero shows that each key above
    // was recognised and accepted.
    EXPECT_EQ(Log::warningCount(), 0u);
    EXPECT_EQ(c.maxParticles, 12);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    // The rate given in the file wins over the derived one, which would be 12 particles / 2 s = 6.
    EXPECT_FLOAT_EQ(c.rate(), 30);
    EXPECT_FLOAT_EQ(c.life, 2);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.5f);
    EXPECT_FLOAT_EQ(c.speed, 70);
    EXPECT_FLOAT_EQ(c.speedVariance, 7);
    EXPECT_FLOAT_EQ(c.angle, 45);
    EXPECT_FLOAT_EQ(c.angleVariance, 5);
    EXPECT_EQ(c.gravity, Vec2(1, -2));
    EXPECT_EQ(c.positionVariance, Vec2(3, 4));
    EXPECT_EQ(c.startColor, (ParticleColor{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(c.startColorVariance, (ParticleColor{0, 0.5f, 0, 0}));
    EXPECT_EQ(c.endColor, (ParticleColor{1, 0, 0, 1}));
    EXPECT_EQ(c.endColorVariance, (ParticleColor{0.1f, 0, 0, 0}));
    EXPECT_FLOAT_EQ(c.startSize, 10);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 1);
    EXPECT_FLOAT_EQ(c.endSize, 20);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 2);
    EXPECT_FLOAT_EQ(c.startSpin, 15);
    EXPECT_FLOAT_EQ(c.startSpinVariance, 1.5f);
    EXPECT_FLOAT_EQ(c.endSpin, 90);
    EXPECT_FLOAT_EQ(c.endSpinVariance, 9);
    EXPECT_EQ(c.texture, "result/star_particle.png");
    EXPECT_TRUE(c.blendAdditive);
}

TEST_F(ParticleConfigTest, AbsentKeysTakeTheDefaultsAndTheRateFollowsMaxOverLife) {
    const ParticleConfig c =
        parse("<key>maxParticles</key><integer>40</integer><key>life</key><real>2</real>");
    // Without emissionRate the rate is maxParticles over life, here 40 / 2 s = 20 births a second.
    EXPECT_FLOAT_EQ(c.rate(), 20);
    EXPECT_FLOAT_EQ(c.duration, -1);
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.endSize, -1);
    EXPECT_EQ(c.startColor, (ParticleColor{1, 1, 1, 1}));
    EXPECT_EQ(c.endColor, (ParticleColor{1, 1, 1, 0}));
    EXPECT_TRUE(c.texture.empty());
    EXPECT_FALSE(c.blendAdditive);
}

TEST_F(ParticleConfigTest, WrongTypesAreLoggedAndTakeTheDefault) {
    struct Case {
        // A single faulty entry, a check that its field still holds the default, and a piece of
        // the warning it must log.
        std::string entry;
        std::function<bool(const ParticleConfig&)> isDefault;
        std::string logged;
    };
    const Case cases[] = {
        {"<key>maxParticles</key><string>40</string>", [](auto& c) { return c.maxParticles == 50; },
         "maxParticles is string"},
        {"<key>maxParticles</key><real>4.5</real>", [](auto& c) { return c.maxParticles == 50; },
         "maxParticles is real"},
        {"<key>angle</key><true/>", [](auto& c) { return c.angle == 90; }, "angle is bool"},
        {"<key>startColor</key><array><real>1</real><real>0</real><real>0</real></array>",
         [](auto& c) {
             return c.startColor == ParticleColor{1, 1, 1, 1};
         },
         "startColor is array"},
        {"<key>endColor</key><array><real>1</real><string>x</string><real>0</real><real>0</real></"
         "array>",
         [](auto& c) {
             // One bad element rejects the whole colour; the three good numbers beside it are not
             // kept.
             return c.endColor == ParticleColor{1, 1, 1, 0};
         },
         "endColor is array"},
        {"<key>texture</key><integer>3</integer>", [](auto& c) { return c.texture.empty(); },
         "texture is integer"},
        {"<key>blendAdditive</key><string>yes</string>", [](auto& c) { return !c.blendAdditive; },
         "blendAdditive is string"},
        {"<key>emissionRate</key><string>fast</string>",
         [](auto& c) { return !c.emissionRate.has_value(); }, "emissionRate is string"},
        {"<key>gravity</key><real>-10</real>", [](auto& c) { return c.gravity == Vec2{}; },
         "unknown key gravity"},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so it is cleared for each one; otherwise the count of
        // exactly one warning would include those of earlier entries.
        Log::clear();
        const ParticleConfig config = parse(c.entry);
        EXPECT_TRUE(c.isDefault(config)) << c.entry;
        EXPECT_TRUE(Log::contains(c.logged)) << c.entry;
        EXPECT_EQ(Log::warningCount(), 1u) << c.entry;
    }
}

using ParticleSystemTest = EffectsFixture;

TEST_F(ParticleSystemTest, TheShippedStarBurstEndsAndRemovesItself) {
    auto holder = Node::create();
    scene_->addChild(holder);
    auto burst = ParticleSystem::create("result/bintang_particle.plist");
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->config().maxParticles, 40);
    EXPECT_TRUE(burst->config().blendAdditive);
    EXPECT_EQ(burst->config().texture, "result/star_particle.png");
    burst->setAutoRemoveOnFinish(true);
    // A weak pointer, because the test must not keep the emitter alive itself. After the reset
    // below it lives on as a child of holder, so its expiry shows that it was both removed and
    // freed.
    std::weak_ptr<ParticleSystem> watch = burst;
    holder->addChild(burst);
    burst.reset();

    harness_->wait(0.1);
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(watch.lock()->isActive());
    EXPECT_GT(watch.lock()->getParticleCount(), 10u);
    harness_->wait(0.1);  // past its 0.15 s of births
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(watch.lock()->isActive());
    EXPECT_GT(watch.lock()->getParticleCount(), 0u);
    // The longest life is 0.7 + 0.25 s.
    harness_->wait(1.0);
    // Births end at 0.15 s and the longest life is 0.95 s, so the last particle is gone by 1.1 s.
    // By now 1.2 s have passed.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedEmitterStaysAndCanBeRestarted) {
    auto burst = ParticleSystem::create("result/bintang_particle.plist");
    ASSERT_TRUE(burst);
    scene_->addChild(burst);
    // Longer than the 0.15 s of births and the longest life of 0.95 s together, so the burst is
    // over and its particles are dead.
    harness_->wait(1.5);
    EXPECT_EQ(burst->getParent(), scene_.get());
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 0u);
    burst->resetSystem();
    EXPECT_TRUE(burst->isActive());
    harness_->wait(0.1);
    EXPECT_GT(burst->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AContinuousEmitterKeepsGoingWithinItsLimitUntilStopped) {
    ParticleConfig c;
    c.maxParticles = 10;
    // In frames of 1/60 s this asks for about 16 births a frame with room for only 10, so the
    // emitter fills almost at once and then has to wait for deaths to make room.
    c.emissionRate = 1000;
    c.life = 0.5f;
    auto fountain = ParticleSystem::createWithConfig(c);
    scene_->addChild(fountain);
    // The 180 frames are 3 s, or six lives of 0.5 s. late looks only at the last 60 of them, so it
    // would stay at 0 if births had stopped after the first filling.
    size_t most = 0, late = 0;
    for (int i = 0; i < 180; ++i) {
        harness_->frame();
        most = std::max(most, fountain->getParticleCount());
        if (i >= 120) late = std::max(late, fountain->getParticleCount());
    }
    EXPECT_EQ(most, 10u);
    EXPECT_TRUE(fountain->isActive());
    EXPECT_EQ(late, 10u);  // still giving birth after several lives
    fountain->stopSystem();
    // Stopping ends the births but lets living particles finish, and 0.6 s outlasts their life of
    // 0.5 s. The emitter itself stays in the scene, as it was not set to remove itself.
    harness_->wait(0.6);
    EXPECT_EQ(fountain->getParticleCount(), 0u);
    EXPECT_EQ(fountain->getParent(), scene_.get());
}

TEST_F(ParticleConfigTest, AFileAskingForAFloodOfParticlesGetsABoundedEmitter) {
    // A billion particles at a rate no interval holds kept one frame giving births one at a time.
    ParticleConfig c = parse("<key>maxParticles</key><integer>2000000000</integer>"
                             "<key>emissionRate</key><real>1e30</real><key>life</key><real>0.5</real>");
    // Two billion still fits a 32-bit int, so it is the limit that cuts the number down and not an
    // overflow.
    EXPECT_EQ(c.maxParticles, ParticleConfig::kMostParticles);
    auto flood = ParticleSystem::createWithConfig(c);
    // Calling update() directly needs no scene and makes the step exact. The rate asks for about
    // 1.7e28 births in this step, far more than an integer count could hold.
    flood->update(1.0f / 60);
    EXPECT_EQ(flood->getParticleCount(), static_cast<size_t>(ParticleConfig::kMostParticles));
    // The particles live 0.5 s, so none has died yet and a full emitter must take no more.
    flood->update(1.0f / 60);
    EXPECT_EQ(flood->getParticleCount(), static_cast<size_t>(ParticleConfig::kMostParticles));

    // An endless rate: nothing counted is no number of births, then every room is filled.
    ParticleConfig endless = parse("<key>maxParticles</key><integer>20</integer><key>emissionRate</key><real>+infinity</real>");
    auto burst = ParticleSystem::createWithConfig(endless);
    // Zero seconds times an infinite rate is NaN in floating point, not 0, so a step without time
    // is a case of its own and must give no births.
    burst->update(0);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    burst->update(1.0f / 60);
    EXPECT_EQ(burst->getParticleCount(), 20u);
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheirAngleUnderGravityAndStayWithTheParent) {
    struct Case {
        float angle;
        // Angles turn from the x axis towards up: 0 flies right, 90 up and 180 left.
        Vec2 after1s;  // offset from the birth point after one second
    };
    // Speed 100, gravity (0, -100), frames of 1/60 s.
    const Case cases[] = {{0, {100, -50.8f}}, {90, {0, 49.2f}}, {180, {-100, -50.8f}}};
    for (const Case& k : cases) {
        ParticleConfig c;
        // With room for one and a life of 5 s, the particle born in the first frame keeps its
        // place throughout, so there is just one path to measure despite the high rate.
        c.maxParticles = 1;
        c.emissionRate = 1000;
        c.life = 5;
        c.speed = 100;
        c.angle = k.angle;
        c.gravity = {0, -100};
        auto one = ParticleSystem::createWithConfig(c);
        one->setPosition(300, 400);
        scene_->addChild(one);
        harness_->frame();
        // Moving the emitter after the birth leaves the particle where it was going.
        one->setPosition(0, 0);
        // One frame has run already, so 59 more complete the second. The tiny extra keeps rounding
        // from costing the last frame.
        harness_->wait(59.0 / 60.0 + 1e-6);
        const auto at = one->particlePositions();
        ASSERT_EQ(at.size(), 1u);
        // Still counted from 300, 400 although the emitter now stands at 0, 0: a particle keeps
        // the place it was born at and does not follow its emitter.
        EXPECT_NEAR(at[0].x, 300 + k.after1s.x, 0.5f) << k.angle;
        // Gravity acts in 60 steps, each changing the speed before the place, so the fall is 100 /
        // 3600 * (1 + 2 + ... + 60) = 100 / 3600 * 1830 = 50.83. The smooth formula gives 50,
        // which is outside the 0.5 allowed. At 90 degrees that leaves 100 - 50.83 = 49.17.
        EXPECT_NEAR(at[0].y, 400 + k.after1s.y, 0.5f) << k.angle;
        one->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AMissingFileGivesNoEmitterAndAWarningNamingIt) {
    EXPECT_EQ(ParticleSystem::create("result/tidak_ada.plist"), nullptr);
    // An assertion that stops the test, because front() on an empty list below would be undefined.
    ASSERT_EQ(Log::warningCount(), 1u);
    EXPECT_NE(Log::warnings().front().find("result/tidak_ada.plist"), std::string::npos);
}

}  // namespace
}  // namespace effects_test
