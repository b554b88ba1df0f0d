// Easing curves against their closed forms, and eased actions on a node.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kS = 1.70158;        // back overshoot
constexpr double kS2 = kS * 1.525;    // back overshoot for in-out
constexpr double kP = 0.3;            // elastic period

// Four parabolas of equal steepness, with low points at 0, 0.75, 0.9375 and 0.984375. Neighbours
// meet at height 1: at t = 1/2.75 the first gives 7.5625 / 2.75² = 1, and at t = 2/2.75 the second
// gives 0.25 + 0.75. A boundary value may therefore fall in either branch.
double bounceOutRef(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}
// The raw formula misses the ends by 2^-10; the curve is defined to meet them exactly.
double elasticOutRef(double t) {
    if (t == 0 || t == 1) return t;
    // The shift by a quarter period makes the sine start at -1, so the curve rises from 0. The
    // power then halves the swing for each 0.1 of t, and the value settles around 1.
    return std::pow(2, -10 * t) * std::sin((t - kP / 4) * 2 * kPi / kP) + 1;
}

// Pairs a float curve under test with a reference worked out in double, so that rounding in the
// reference is far below the test tolerances. Both are plain function pointers, which means a
// lambda in the table cannot capture anything; curves with a parameter fix it inside the lambda.
struct Curve {
    const char* name;
    float (*fn)(float);
    double (*ref)(double);
};

const std::vector<Curve>& curves() {
    // Built once and shared by both curve tests, so a row added here is checked at the key points,
    // at the exact ends and in between. The in-out rows squeeze the in curve into the first half
    // and the out curve into the second; rateOut uses the inverse exponent, 1 / 2.5 = 0.4.
    static const std::vector<Curve> table = {
        {"backIn", ease::backIn, [](double t) { return t * t * ((kS + 1) * t - kS); }},
        {"backOut", ease::backOut, [](double t) { return 1 + std::pow(t - 1, 2) * ((kS + 1) * (t - 1) + kS); }},
        {"backInOut", ease::backInOut,
         [](double t) {
             // Doubling t gives each half a range of length 1. At t = 0.5, u is 1 and takes the
             // second branch, where it becomes -1 and yields (-1 + 2) / 2 = 0.5, so the halves
             // join without a jump.
             double u = 2 * t;
             if (u < 1) return u * u * ((kS2 + 1) * u - kS2) / 2;
             u -= 2;
             return (u * u * ((kS2 + 1) * u + kS2) + 2) / 2;
         }},
        {"sineIn", ease::sineIn, [](double t) { return 1 - std::cos(t * kPi / 2); }},
        {"sineOut", ease::sineOut, [](double t) { return std::sin(t * kPi / 2); }},
        {"sineInOut", ease::sineInOut, [](double t) { return (1 - std::cos(kPi * t)) / 2; }},
        {"quadIn", ease::quadIn, [](double t) { return t * t; }},
        {"quadOut", ease::quadOut, [](double t) { return 1 - (1 - t) * (1 - t); }},
        {"quadInOut", ease::quadInOut,
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
        {"bounceIn", ease::bounceIn, [](double t) { return 1 - bounceOutRef(1 - t); }},
        {"bounceOut", ease::bounceOut, bounceOutRef},
        {"bounceInOut", ease::bounceInOut,
         [](double t) { return t < 0.5 ? (1 - bounceOutRef(1 - 2 * t)) / 2 : (1 + bounceOutRef(2 * t - 1)) / 2; }},
        {"rateIn 2.5", [](float t) { return ease::rateIn(t, 2.5f); }, [](double t) { return std::pow(t, 2.5); }},
        {"rateOut 2.5", [](float t) { return ease::rateOut(t, 2.5f); }, [](double t) { return std::pow(t, 0.4); }},
        {"rateInOut 2.5", [](float t) { return ease::rateInOut(t, 2.5f); },
         [](double t) { return t < 0.5 ? std::pow(2 * t, 2.5) / 2 : 1 - std::pow(2 - 2 * t, 2.5) / 2; }},
        {"elasticIn", [](float t) { return ease::elasticIn(t, 0.3f); }, [](double t) { return 1 - elasticOutRef(1 - t); }},
        {"elasticOut", [](float t) { return ease::elasticOut(t, 0.3f); }, elasticOutRef},
        {"elasticInOut", [](float t) { return ease::elasticInOut(t, 0.3f); },
         [](double t) { return t < 0.5 ? (1 - elasticOutRef(1 - 2 * t)) / 2 : (1 + elasticOutRef(2 * t - 1)) / 2; }},
    };
    return table;
}

}  // namespace

TEST(ActionsEase, CurvesMatchTheirClosedFormsAtKeyPoints) {
    for (const Curve& c : curves()) {
        // 0.5 is where the two halves of an in-out curve meet, and 0.25 and 0.75 are the middles
        // of those halves.
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            EXPECT_NEAR(c.fn(t), c.ref(t), 1e-5) << c.name << " at t=" << t;
        }
        // The ends are exact, so an eased action stops exactly on its target.
        EXPECT_EQ(c.fn(0.0f), 0.0f) << c.name;
        EXPECT_EQ(c.fn(1.0f), 1.0f) << c.name;
    }
}

TEST(ActionsEase, CurvesMatchBetweenKeyPoints) {
    // Catches a wrong branch in the piecewise curves (bounce, in-out halves).
    for (const Curve& c : curves()) {
        // Steps of 0.025 put samples in every arc of the bounce: the last arc begins near 0.909
        // and still gets 0.925, 0.95 and 0.975. The ends are left out because the key point test
        // compares them exactly.
        for (int i = 1; i < 40; ++i) {
            float t = static_cast<float>(i) / 40.0f;
            EXPECT_NEAR(c.fn(t), c.ref(t), 2e-5) << c.name << " at t=" << t;
        }
    }
}

using ActionsEaseOnNode = actions_test::ActionFixture;

TEST_F(ActionsEaseOnNode, BackOutOvershootsThenLandsOnTheTarget) {
    node->setPosition(0, 0);
    run(EaseBackOut::create(MoveTo::create(1.0f, Vec2{100, 0})));
    frames(7, 0.1f);  // t = 0.7, where back-out is past the end
    // Back-out of 0.7 is about 1.08, so x is about 108. The move has to accept progress above 1;
    // clamping it to the end would lose the overshoot.
    EXPECT_NEAR(node->getPositionX(), 100 * ease::backOut(0.7f), 1e-3);
    EXPECT_GT(node->getPositionX(), 100.0f);
    // The last step feeds the curve exactly 1, which it maps to exactly 1, so the position can be
    // compared without a tolerance.
    frames(3, 0.1f);
    EXPECT_EQ(node->getPosition(), (Vec2{100, 0}));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsEaseOnNode, EasedSequenceRunsItsPartsOnEasedTime) {
    // quadIn of 0.5 is 0.25: a two-part sequence is still in its first half.
    node->setPosition(0, 0);
    run(EaseQuadraticActionIn::create(
        Sequence::create(MoveBy::create(0.5f, Vec2{100, 0}), MoveBy::create(0.5f, Vec2{0, 100}))));
    // At half time the eased progress is 0.25 of the 1 s sequence, or 0.25 s, which is half of the
    // first move: x = 50. Without easing x would already be 100.
    frames(5, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3);
    // At the end the eased time jumps through the rest of both moves, and each must still be
    // brought to its own end.
    frames(5, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);
}

TEST_F(ActionsEaseOnNode, EndlessInnerActionIsRefusedWithAWarning) {
    // Easing maps a share of the inner duration, and an endless action has none to share. The
    // wrapper is still created, but with no inner action and a duration of 0, so running it must
    // cope with the null inner.
    auto eased = EaseSineIn::create(RepeatForever::create(MoveBy::create(1, Vec2{1, 0})));
    EXPECT_EQ(eased->getInner(), nullptr);
    EXPECT_EQ(eased->getDuration(), 0.0f);
    EXPECT_EQ(Log::warningCount(), 1u);
    run(eased);
    // With a duration of 0 the wrapper ends on its first step and leaves the node where it was.
    frames({0.1f});
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
}
