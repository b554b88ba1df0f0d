/*
 * Turns finger positions into a whole-number percent and draws it as a cropped progress picture
 * and a thumb position. The factory makes the node first and then wires the touch callbacks, which
 * hand positions to changeBy; that stores a new percent, runs layout and tells the listener. The
 * picture loaders and percent setters call layout too, so the percent, its maximum and the content
 * size together decide where the parts sit. The enabled and pressed flags separately choose the
 * thumb picture.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/TouchListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/TouchInterceptor.h"

namespace engine {

Slider::Slider() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

SliderPtr Slider::create() {
    auto slider = std::make_shared<Slider>();
    slider->build();
    return slider;
}

SliderPtr Slider::create(const std::string& bar, const std::string& thumb) {
    auto slider = create();
    slider->loadBarTexture(bar);
    slider->loadSlidBallTextures(thumb);
    return slider;
}

void Slider::build() {
    touch_ = TouchListener::createOneByOne();
    touch_->setSwallowTouches(true);
    touch_->onTouchBegan = [this](const Touch& t) {
        if (!enabled_ || !isVisibleInTree() || !hits(t.location)) return false;
        pressed_ = true;
        showThumb();
        // Sent before changeBy, so a listener hears SlideBallDown ahead of the first
        // PercentChanged. A press that lands on the current percent gives no PercentChanged.
        emit(EventType::SlideBallDown);
        changeBy(t.location);
        return true;
    };
    touch_->onTouchMoved = [this](const Touch& t) {
        if (enabled_) changeBy(t.location);
    };
    touch_->onTouchEnded = [this](const Touch& t) {
        // The last position is applied before the release is announced, so getPercent is already
        // final when SlideBallUp arrives.
        if (enabled_) changeBy(t.location);
        pressed_ = false;
        showThumb();
        emit(EventType::SlideBallUp);
    };
    touch_->onTouchCancelled = [this](const Touch&) {
        pressed_ = false;
        showThumb();
        emit(EventType::SlideBallCancel);
    };
    addTouchListener(touch_);
}

bool Slider::loadBarTexture(const std::string& file) {
    auto sprite = Sprite::create(file);
    if (!sprite) return false;
    if (bar_) bar_->removeFromParent();
    bar_ = sprite;
    addChild(bar_, -2);
    setContentSize(bar_->getContentSize());
    layout();
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& file) {
    auto sprite = Sprite::create(file);
    if (!sprite) return false;
    if (progress_) progress_->removeFromParent();
    progress_ = sprite;
    progress_->setAnchorPoint({0, 0.5f});
    addChild(progress_, -1);
    // Without a bar the progress picture sets the slider's size. The texture's size is used since
    // layout crops the sprite. A bar loaded later takes over the size.
    if (!bar_) setContentSize(progress_->getTexture()->size());
    layout();
    return true;
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto sprite = Sprite::create(normal);
    if (!sprite) return false;
    if (thumb_) thumb_->removeFromParent();
    thumb_ = sprite;
    addChild(thumb_, 1);
    auto& files = FileUtils::instance();
    thumbFiles_[0] = normal;
    // Missing optional pictures fall back to the normal one (the lookup warns about them).
    thumbFiles_[1] = !pressed.empty() && !files.fullPathFor(pressed).empty() ? pressed : normal;
    thumbFiles_[2] = !disabled.empty() && !files.fullPathFor(disabled).empty() ? disabled : normal;
    showThumb();
    layout();
    return true;
}

void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, max_);
    if (percent == percent_) return;
    percent_ = percent;
    layout();
}

void Slider::setMaxPercent(int max) {
    // At least 1, because layout divides by it.
    max_ = std::max(1, max);
    // A percent of 80 under a new maximum of 50 becomes 50, without telling the listener.
    percent_ = std::min(percent_, max_);
    layout();
}

void Slider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) pressed_ = false;
    showThumb();
}

void Slider::layout() {
    const Size s = getContentSize();
    const float fraction = static_cast<float>(percent_) / static_cast<float>(max_);
    if (bar_) bar_->setPosition(s.width / 2, s.height / 2);
    if (progress_) {
        const Size full = progress_->getTexture()->size();
        // Crops in texture pixels, then stretches to the bar: at 25 of 100, a 100-wide picture on
        // a 200-wide bar is cut to 25 and scaled by 2, ending at 50, where the thumb's centre also
        // sits.
        progress_->setTextureRect({0, 0, std::round(full.width * fraction), full.height});
        // The progress picture spans the bar, whatever its own width.
        progress_->setScaleX(full.width > 0 ? s.width / full.width : 1.0f);
        progress_->setPosition(0, s.height / 2);
    }
    if (thumb_) thumb_->setPosition(s.width * fraction, s.height / 2);
}

void Slider::showThumb() {
    if (!thumb_) return;
    // Disabled wins over pressed.
    const std::string& file = thumbFiles_[!enabled_ ? 2 : pressed_ ? 1 : 0];
    if (!file.empty() && thumb_->getFileName() != file) thumb_->setTexture(file);
}

bool Slider::hits(Vec2 world) const {
    if (!TouchInterceptor::shownThroughAncestors(*this, world)) return false;
    if (thumb_ && thumb_->hitTest(world)) return true;
    // The bar, as tall as the thumb so a thin bar is easy to grab.
    const Vec2 p = convertToNodeSpace(world);
    const Size s = getContentSize();
    // A bar 10 high with a thumb 40 high accepts y from -15 to 25.
    const float h = std::max(s.height, thumb_ ? thumb_->getContentSize().height : 0.0f);
    return Rect{0, (s.height - h) / 2, s.width, h}.contains(p);
}

int Slider::percentAt(Vec2 world) const {
    const float w = getContentSize().width;
    // No width to divide by: returning the current percent makes changeBy do nothing.
    if (w <= 0) return percent_;
    const float x = convertToNodeSpace(world).x;
    // On a 200-wide bar with a maximum of 10, x = 75 gives 3.75 and so 4; a finger past either end
    // gives 0 or 10.
    return static_cast<int>(std::lround(std::clamp(x / w, 0.0f, 1.0f) * static_cast<float>(max_)));
}

void Slider::changeBy(Vec2 world) {
    const int next = percentAt(world);
    if (next == percent_) return;
    percent_ = next;
    layout();
    emit(EventType::PercentChanged);
}

void Slider::emit(EventType type) {
    if (!listener_) return;
    // Holding the slider and a copy of the listener lets the listener drop the slider or install
    // another listener without destroying what is still running.
    auto self = shared_from_this();
    auto listener = listener_;
    listener(this, type);
}

std::string Slider::describe() const { return "Slider(" + std::to_string(percent_) + "%)"; }

}  // namespace engine
