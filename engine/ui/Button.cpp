#include "engine/ui/Button.h"

#include "engine/input/TouchListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Scale9Sprite.h"

namespace engine {

Button::Button() { setAnchorPoint({0.5f, 0.5f}); }

ButtonPtr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto button = std::make_shared<Button>();
    if (!button->loadTextures(normal, pressed, disabled)) return nullptr;
    button->build();
    return button;
}

void Button::build() {
    listener_ = TouchListener::createOneByOne();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& touch) {
        if (!enabled_ || !isVisibleInTree() || !contains(touch.location)) return false;
        highlighted_ = true;
        showState();
        if (onTouch_) onTouch_(this, TouchEvent::Began);
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& touch) {
        const bool inside = contains(touch.location);
        if (inside != highlighted_) {
            highlighted_ = inside;
            showState();
        }
        if (onTouch_) onTouch_(this, TouchEvent::Moved);
    };
    listener_->onTouchEnded = [this](const Touch& touch) {
        const bool inside = highlighted_ && contains(touch.location);
        highlighted_ = false;
        showState();
        // Handlers may remove the button (or the whole scene): keep it alive until they return.
        auto self = shared_from_this();
        if (inside) {
            if (onTouch_) onTouch_(this, TouchEvent::Ended);
            if (onClick_) onClick_(this);
        } else if (onTouch_) {
            onTouch_(this, TouchEvent::Canceled);
        }
    };
    listener_->onTouchCancelled = [this](const Touch&) {
        highlighted_ = false;
        showState();
        auto self = shared_from_this();
        if (onTouch_) onTouch_(this, TouchEvent::Canceled);
    };
    addTouchListener(listener_);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto& files = FileUtils::instance();
    if (files.fullPathFor(normal).empty()) return false;
    normal_ = normal;
    // A missing optional picture falls back to the normal one (and is warned about once).
    pressed_ = !pressed.empty() && !files.fullPathFor(pressed).empty() ? pressed : normal;
    disabled_ = !disabled.empty() && !files.fullPathFor(disabled).empty() ? disabled : normal;
    if (!picture_) {
        picture_ = scale9_ ? std::static_pointer_cast<Sprite>(Scale9Sprite::create(normal_)) : Sprite::create(normal_);
        if (!picture_) return false;
        addChild(picture_, -1);
        if (!scale9_) Node::setContentSize(picture_->getContentSize());
    }
    showState();
    fitPictures();
    return true;
}

void Button::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    const Size keep = getContentSize();
    if (picture_) picture_->removeFromParent();
    picture_ = nullptr;
    loadTextures(normal_, pressed_, disabled_);
    if (scale9_) setContentSize(keep);
}

void Button::setContentSize(Size size) {
    Node::setContentSize(size);
    fitPictures();
}

void Button::fitPictures() {
    if (!picture_) return;
    const Size size = getContentSize();
    if (scale9_) picture_->setContentSize(size);
    picture_->setAnchorPoint({0.5f, 0.5f});
    picture_->setPosition(size.width / 2, size.height / 2);
    if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

void Button::showState() {
    if (!picture_) return;
    const std::string& file = !enabled_ ? disabled_ : highlighted_ ? pressed_ : normal_;
    if (picture_->getFileName() != file) {
        const Size keep = picture_->getContentSize();
        picture_->setTexture(file);
        if (scale9_) picture_->setContentSize(keep);
        else Node::setContentSize(picture_->getContentSize());
        fitPictures();
    }
    picture_->setScale(highlighted_ ? pressedScale_ : 1.0f);
}

bool Button::contains(Vec2 world) const { return hitTest(world); }

Label& Button::title() {
    if (!title_) {
        title_ = Label::createWithTTF("", titleFont_, titleSize_, Size{}, TextHAlignment::Center);
        addChild(title_, 1);
        fitPictures();
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) { title().setString(text); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontName(const std::string& font) {
    titleFont_ = font;
    title().setFontFile(font);
}
void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    title().setFontSize(size);
}
void Button::setTitleColor(Color3 color) { title().setTextColor(Color4(color)); }
void Button::enableTitleOutline(Color4 color, int width) { title().enableOutline(color, width); }

void Button::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_) highlighted_ = false;
    showState();
}

void Button::setSwallowTouches(bool on) {
    if (listener_) listener_->setSwallowTouches(on);
}

std::string Button::describe() const { return "Button(" + normal_ + (getTitleText().empty() ? "" : ", \"" + getTitleText() + "\"") + ")"; }

}  // namespace engine
