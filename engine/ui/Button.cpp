/*
 * Turns touches and the enabled flag into a normal, pressed or disabled picture and into touch and
 * click callbacks. create loads the pictures and then has build install a touch listener, whose
 * handlers go through press to showState. highlighted_ and enabled_ choose the picture, while
 * taken_ marks a touch that a scrolling container took over and that can no longer click. A new
 * size or picture ends in fitPictures, which puts the picture and the title back at the centre.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/TouchInterceptor.h"

namespace engine {

using Phase = TouchInterceptor::Phase;

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

ButtonPtr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto button = std::make_shared<Button>();
    if (!button->loadTextures(normal, pressed, disabled)) return nullptr;
    button->build();
    return button;
}

void Button::build() {
    // The handlers capture a bare this: the button owns listener_, so a shared pointer captured
    // here would form a cycle and keep the button alive for good.
    listener_ = TouchListener::createOneByOne();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& touch) {
        if (!enabled_ || !isVisibleInTree() || !contains(touch.location)) return false;
        taken_ = false;
        press(true);
        auto self = shared_from_this();
        if (onTouch_) onTouch_(this, TouchEvent::Began);
        TouchInterceptor::forward(*this, Phase::Began, touch);
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& touch) {
        auto self = shared_from_this();
        // Until the touch is taken, each move is offered to the container first. A true result
        // means it has started to scroll, and the press ends with a single Canceled.
        if (!taken_ && TouchInterceptor::forward(*this, Phase::Moved, touch)) {
            // A container scrolls with this touch now: the press is over, and no click follows.
            taken_ = true;
            press(false);
            if (onTouch_) onTouch_(this, TouchEvent::Canceled);
            return;
        }
        if (taken_) {
            // The container still needs the later moves to go on scrolling, although the button
            // itself no longer reacts to them.
            TouchInterceptor::forward(*this, Phase::Moved, touch);
            return;
        }
        const bool inside = enabled_ && contains(touch.location);
        // Sliding off releases the look and sliding back on presses it again, so the touch may
        // leave and return and still click.
        if (inside != highlighted_) press(inside);
        if (onTouch_) onTouch_(this, TouchEvent::Moved);
    };
    listener_->onTouchEnded = [this](const Touch& touch) {
        // Handlers may remove the button (or the whole scene): keep it alive until they return.
        auto self = shared_from_this();
        TouchInterceptor::forward(*this, Phase::Ended, touch);
        if (taken_) {
            taken_ = false;
            return;  // already cancelled when the container took the touch
        }
        // Worked out before press(false), which clears highlighted_. Disabling the button during
        // the press clears it too, so that release reports Canceled instead of a click.
        const bool inside = highlighted_ && enabled_ && contains(touch.location);
        press(false);
        if (inside) {
            if (onTouch_) onTouch_(this, TouchEvent::Ended);
            if (onClick_) onClick_(this);
        } else if (onTouch_) {
            onTouch_(this, TouchEvent::Canceled);
        }
    };
    listener_->onTouchCancelled = [this](const Touch& touch) {
        auto self = shared_from_this();
        TouchInterceptor::forward(*this, Phase::Cancelled, touch);
        const bool wasTaken = taken_;
        taken_ = false;
        press(false);
        // A taken touch already reported Canceled when the container took it, so it is not
        // reported a second time.
        if (!wasTaken && onTouch_) onTouch_(this, TouchEvent::Canceled);
    };
    addTouchListener(listener_);
}

void Button::press(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    showState();
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto& files = FileUtils::instance();
    // An empty name is refused before any field changes, so a button that already has pictures
    // keeps them.
    if (normal.empty()) {
        logWarning("Button: no normal picture given");
        return false;
    }
    // At run time a missing picture keeps the one shown.
    if (picture_ && files.fullPathFor(normal).empty()) return false;
    // The names as asked for are kept beside the resolved ones, so that loadTextureNormal can try
    // the original pressed and disabled pictures again instead of passing on an earlier fallback.
    normal_ = normal;
    pressedGiven_ = pressed;
    disabledGiven_ = disabled;
    // A missing optional picture falls back to the normal one (the lookup warns about it once).
    pressed_ = !pressed.empty() && !files.fullPathFor(pressed).empty() ? pressed : normal;
    disabled_ = !disabled.empty() && !files.fullPathFor(disabled).empty() ? disabled : normal;
    if (!picture_) {
        picture_ = scale9_ ? std::static_pointer_cast<Sprite>(Scale9Sprite::create(normal_)) : Sprite::create(normal_);
        // A button whose picture cannot be read still shows, with its title, and still works:
        // it may be the only way off a screen.
        if (!picture_) picture_ = Scale9Sprite::standIn(normal_, kStandInSize);
        if (!picture_) return false;
        if (auto* shape = dynamic_cast<Scale9Sprite*>(picture_.get());
            shape && shape->isStandIn()) {
            standIn_ = true;
            pressed_ = disabled_ = normal_;
            picture_->setColor(kStandInColor);
        }
        addChild(picture_, -1);
        // Without nine-slicing the button takes the size of its picture. The base method is called
        // directly because fitPictures runs below anyway.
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
    // The two modes need different sprite classes, so the picture is dropped and loadTextures
    // builds a new one. The old size is put back only when nine-slicing is turned on; otherwise
    // the picture's own size applies.
    if (picture_) picture_->removeFromParent();
    picture_ = nullptr;
    loadTextures(normal_, pressedGiven_, disabledGiven_);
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
    // Disabled wins over pressed, and pressed over normal.
    const std::string& file = !enabled_ ? disabled_ : highlighted_ ? pressed_ : normal_;
    if (picture_->getFileName() != file) {
        // A nine-sliced button gets its size back after the texture changes, while a plain one
        // takes the size of the new picture.
        const Size keep = getContentSize();
        picture_->setTexture(file);
        if (scale9_) picture_->setContentSize(keep);
        else Node::setContentSize(picture_->getContentSize());
        fitPictures();
    }
    // The scale goes on the picture alone, so the button's content size and its title, a sibling
    // of the picture, stay as they are.
    picture_->setScale(highlighted_ ? pressedScale_ : 1.0f);
}

bool Button::contains(Vec2 world) const {
    return hitTest(world) && TouchInterceptor::shownThroughAncestors(*this, world);
}

Label& Button::title() {
    // The label is made on first use, so a button that never gets a title has none. The setters
    // below all come through here, but getTitleText does not and returns an empty string instead.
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
    // Stored before title() is called, so a label created by this very call already starts with
    // the new font.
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
    if (!enabled_) highlighted_ = false;  // a press in progress ends without a click
    showState();
}

void Button::setSwallowTouches(bool on) {
    // The listener exists only after build, so on a button that has not been through create this
    // does nothing.
    if (listener_) listener_->setSwallowTouches(on);
}

std::string Button::describe() const {
    return "Button(" + normal_ + (getTitleText().empty() ? "" : ", \"" + getTitleText() + "\"") + ")";
}

}  // namespace engine
