#pragma once
// Easing curves and the actions that reshape another action's time with them.
#include <memory>

#include "engine/actions/Action.h"

namespace engine {

// Curves over t in [0, 1]; each maps 0 to 0 and 1 to 1 exactly, so an eased action leaves
// its node exactly at the target value. The back and elastic curves overshoot.
namespace ease {
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;
float backIn(float t);
float backOut(float t);
float backInOut(float t);  // overshoot scaled by 1.525 for the two halves
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// t to the power `rate` (and its mirror images).
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
}  // namespace ease

// Runs an inner action with its time passed through a curve. The inner action must end;
// an endless one is refused with a warning and the ease does nothing.
class EaseAction : public ActionInterval {
public:
    explicit EaseAction(ActionPtr inner);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    virtual float ease(float t) const = 0;
    Action* getInner() const { return inner_.get(); }

protected:
    ActionPtr cloneInner() const;
    ActionPtr reverseInner() const;

private:
    ActionPtr inner_;
};

// A fixed curve; `Mirror` is the ease reverse() wraps round the reversed inner action.
template <class Self, float (*Curve)(float), class Mirror>
class EaseCurve : public EaseAction {
public:
    static std::shared_ptr<Self> create(ActionPtr inner) { return std::make_shared<Self>(std::move(inner)); }
    explicit EaseCurve(ActionPtr inner) : EaseAction(std::move(inner)) {}
    float ease(float t) const override { return Curve(t); }
    ActionPtr clone() const override { return create(cloneInner()); }
    ActionPtr reverse() const override { return Mirror::create(reverseInner()); }
};

// A curve with one parameter (a rate or a period).
template <class Self, float (*Curve)(float, float), class Mirror>
class EaseParam : public EaseAction {
public:
    static std::shared_ptr<Self> create(ActionPtr inner, float param) {
        return std::make_shared<Self>(std::move(inner), param);
    }
    EaseParam(ActionPtr inner, float param) : EaseAction(std::move(inner)), param_(param) {}
    float ease(float t) const override { return Curve(t, param_); }
    ActionPtr clone() const override { return create(cloneInner(), param_); }
    ActionPtr reverse() const override { return Mirror::create(reverseInner(), param_); }

protected:
    float param_;
};

#define NURVELO_EASE(Name, Curve, Mirror)                                 \
    class Mirror;                                                         \
    class Name final : public EaseCurve<Name, Curve, Mirror> {            \
    public:                                                               \
        using EaseCurve::EaseCurve;                                       \
    };

NURVELO_EASE(EaseBackIn, ease::backIn, EaseBackOut)
NURVELO_EASE(EaseBackOut, ease::backOut, EaseBackIn)
NURVELO_EASE(EaseBackInOut, ease::backInOut, EaseBackInOut)
NURVELO_EASE(EaseSineIn, ease::sineIn, EaseSineOut)
NURVELO_EASE(EaseSineOut, ease::sineOut, EaseSineIn)
NURVELO_EASE(EaseSineInOut, ease::sineInOut, EaseSineInOut)
NURVELO_EASE(EaseQuadraticActionIn, ease::quadIn, EaseQuadraticActionOut)
NURVELO_EASE(EaseQuadraticActionOut, ease::quadOut, EaseQuadraticActionIn)
NURVELO_EASE(EaseQuadraticActionInOut, ease::quadInOut, EaseQuadraticActionInOut)
NURVELO_EASE(EaseBounceIn, ease::bounceIn, EaseBounceOut)
NURVELO_EASE(EaseBounceOut, ease::bounceOut, EaseBounceIn)
NURVELO_EASE(EaseBounceInOut, ease::bounceInOut, EaseBounceInOut)
#undef NURVELO_EASE

// EaseIn/EaseOut/EaseInOut take a rate; the elastic eases take a period (0.3 by default).
#define NURVELO_EASE_PARAM(Name, Curve, Mirror, Default)                           \
    class Mirror;                                                                  \
    class Name final : public EaseParam<Name, Curve, Mirror> {                     \
    public:                                                                        \
        using EaseParam::create;                                                   \
        using EaseParam::EaseParam;                                                \
        static std::shared_ptr<Name> create(ActionPtr inner) {                     \
            return create(std::move(inner), Default);                              \
        }                                                                          \
    };

NURVELO_EASE_PARAM(EaseIn, ease::rateIn, EaseOut, 2.0f)
NURVELO_EASE_PARAM(EaseOut, ease::rateOut, EaseIn, 2.0f)
NURVELO_EASE_PARAM(EaseInOut, ease::rateInOut, EaseInOut, 2.0f)
NURVELO_EASE_PARAM(EaseElasticIn, ease::elasticIn, EaseElasticOut, ease::kElasticPeriod)
NURVELO_EASE_PARAM(EaseElasticOut, ease::elasticOut, EaseElasticIn, ease::kElasticPeriod)
NURVELO_EASE_PARAM(EaseElasticInOut, ease::elasticInOut, EaseElasticInOut, ease::kElasticPeriod)
#undef NURVELO_EASE_PARAM

}  // namespace engine
