#pragma once
// A horizontal slider: a bar picture, a progress picture drawn over it from the left up to the
// percent, and a thumb (normal, pressed, disabled pictures) at the percent. The content size
// is the bar's size and the anchor starts at the centre. A touch on the bar or the thumb moves
// the thumb to the finger and follows it; the listener hears every change of the percent
// made by a finger (not those made by setPercent).
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class TouchListener;
class Slider;
using SliderPtr = std::shared_ptr<Slider>;

class Slider : public Node {
public:
    enum class EventType { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };
    using EventListener = std::function<void(Slider*, EventType)>;

    Slider();
    static SliderPtr create();
    static SliderPtr create(const std::string& bar, const std::string& thumb);

    // Each returns false (keeping what was shown) when the picture is missing.
    bool loadBarTexture(const std::string& file);
    bool loadProgressBarTexture(const std::string& file);
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");

    // Clamped to 0..max.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int max);
    int getMaxPercent() const { return max_; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void addEventListener(EventListener listener) { listener_ = std::move(listener); }

    Sprite* barRenderer() const { return bar_.get(); }
    Sprite* progressRenderer() const { return progress_.get(); }
    Sprite* thumbRenderer() const { return thumb_.get(); }

    std::string describe() const override;

private:
    void build();
    void layout();
    void showThumb();
    int percentAt(Vec2 world) const;
    bool hits(Vec2 world) const;
    void changeBy(Vec2 world);
    void emit(EventType type);

    std::shared_ptr<Sprite> bar_, progress_, thumb_;
    std::string thumbFiles_[3];
    std::shared_ptr<TouchListener> touch_;
    EventListener listener_;
    int percent_ = 0, max_ = 100;
    bool enabled_ = true, pressed_ = false;
};

}  // namespace engine
