/*
 * Bends the timing of an inner action: the curves turn linear progress into eased progress, and
 * EaseAction feeds the result to the action it wraps. Starting and stopping are passed on to that
 * inner action, whose duration the ease takes over. A refused inner action leaves a null pointer,
 * and the methods then skip the forwarding.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace engine {

namespace ease {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// The overshooting and trigonometric curves land a rounding error off at the ends.
bool atEnd(float t) { return t == 0.0f || t == 1.0f; }

// Four parabolas that meet at height 1. Since k equals w * w, the first reaches k / (w * w) = 1 at
// t = 1 / w; the second is centred on 1.5 / w with half width 0.5 / w, so it dips to 0.75 and
// climbs back by 0.25. Changing one constant alone opens a jump between arcs.
float bounce(float t) {
    constexpr float k = 7.5625f, w = 2.75f;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}

// The period is a divisor in the elastic curves; zero, negative and NaN all fail the test and get
// the default.
float safePeriod(float period) { return period > 0 ? period : kElasticPeriod; }
}  // namespace

float backIn(float t) {
    if (atEnd(t)) return t;
    const float o = kBackOvershoot;
    // Negative until t passes o / (o + 1), about 0.63: at t = 0.5 it gives about -0.088, the pull
    // backwards before the move.
    return t * t * ((o + 1) * t - o);
}

float backOut(float t) {
    if (atEnd(t)) return t;
    const float o = kBackOvershoot;
    t -= 1;
    return t * t * ((o + 1) * t + o) + 1;
}

float backInOut(float t) {
    if (atEnd(t)) return t;
    const float o = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((o + 1) * t - o)) / 2;
    t -= 2;
    return (t * t * ((o + 1) * t + o)) / 2 + 1;
}

float sineIn(float t) { return atEnd(t) ? t : 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return atEnd(t) ? t : std::sin(t * kPi / 2); }
float sineInOut(float t) { return atEnd(t) ? t : -0.5f * (std::cos(kPi * t) - 1); }

float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2); }
float quadInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float bounceIn(float t) { return atEnd(t) ? t : 1 - bounce(1 - t); }
float bounceOut(float t) { return atEnd(t) ? t : bounce(t); }
float bounceInOut(float t) {
    if (atEnd(t)) return t;
    if (t < 0.5f) return (1 - bounce(1 - 2 * t)) * 0.5f;
    return bounce(2 * t - 1) * 0.5f + 0.5f;
}

float rateIn(float t, float rate) { return std::pow(t, rate); }
// The inverse function of rateIn: with rate 2, 0.25 becomes 0.5, which rateIn turns back into
// 0.25.
float rateOut(float t, float rate) { return rate != 0 ? std::pow(t, 1 / rate) : 1.0f; }
float rateInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

float elasticIn(float t, float period) {
    if (atEnd(t)) return t;
    const float p = safePeriod(period), s = p / 4;
    t -= 1;
    // The quarter-period shift s puts the sine at -1 when the shifted t is 0, so the curve arrives
    // at 1.
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
}

float elasticOut(float t, float period) {
    if (atEnd(t)) return t;
    const float p = safePeriod(period), s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}

float elasticInOut(float t, float period) {
    if (atEnd(t)) return t;
    const float p = safePeriod(period), s = p / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5f + 1;
}

}  // namespace ease

namespace {
ActionPtr finiteOnly(ActionPtr inner) {
    if (!inner) {
        logWarning("ease: no action to ease");
        return nullptr;
    }
    if (!std::isfinite(inner->getDuration())) {
        logWarning("ease: an endless action cannot be eased; the ease does nothing");
        return nullptr;
    }
    return inner;
}
}  // namespace

EaseAction::EaseAction(ActionPtr inner) : ActionInterval(0), inner_(finiteOnly(std::move(inner))) {
    // Read from the member, because the parameter has already been moved from.
    duration_ = inner_ ? inner_->getDuration() : 0.0f;
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::update(float t) {
    if (inner_ && target_) inner_->update(ease(t));
}

void EaseAction::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

ActionPtr EaseAction::cloneInner() const { return inner_ ? inner_->clone() : nullptr; }
ActionPtr EaseAction::reverseInner() const { return inner_ ? inner_->reverse() : nullptr; }

}  // namespace engine
