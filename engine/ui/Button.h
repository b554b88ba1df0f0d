#pragma once
// A push button: normal, pressed and disabled pictures (a missing pressed or disabled picture
// falls back to the normal one), optionally nine-sliced to any size, with a title label. It
// claims and swallows touches that begin on it; a touch that slides off and ends outside is
// cancelled instead of clicking. A disabled or invisible button takes no touches. Inside a
// scroll, page or list view the press is given up as soon as the view starts scrolling, and
// the part of the button scrolled out of the view cannot be touched. Opacity and colour pass
// on to the picture and the title.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class TouchListener;
class Button;
using ButtonPtr = std::shared_ptr<Button>;

class Button : public Node {
public:
    enum class TouchEvent { Began, Moved, Ended, Canceled };

    Button();
    // A normal picture that is missing or unreadable (one warning) gives a stand-in: a plain
    // rounded shape of kStandInSize that shows the title and works as the button would.
    static constexpr Size kStandInSize{220, 90};
    static constexpr Color3 kStandInColor{120, 120, 120};
    static ButtonPtr create(const std::string& normal, const std::string& pressed = "",
                            const std::string& disabled = "");

    // Changes the pictures at run time; false when the normal one is missing.
    bool loadTextures(const std::string& normal, const std::string& pressed = "",
                      const std::string& disabled = "");
    // Change one picture; "" for pressed or disabled falls back to the normal one.
    bool loadTextureNormal(const std::string& normal) { return loadTextures(normal, pressedGiven_, disabledGiven_); }
    bool loadTexturePressed(const std::string& pressed) { return loadTextures(normal_, pressed, disabledGiven_); }
    bool loadTextureDisabled(const std::string& disabled) { return loadTextures(normal_, pressedGiven_, disabled); }
    const std::string& normalFile() const { return normal_; }
    const std::string& pressedFile() const { return pressed_; }
    const std::string& disabledFile() const { return disabled_; }
    // The picture shown now (what a player sees).
    Sprite* picture() const { return picture_.get(); }

    // Nine-slice the pictures to the button's content size (set with setContentSize).
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setContentSize(Size size) override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    void setTitleColor(Color3 color);
    void enableTitleOutline(Color4 color, int width);
    // Null until a title is given.
    Label* getTitleLabel() const { return title_.get(); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    // Scales the picture by this much while pressed (1 = off).
    void setPressedScale(float scale) { pressedScale_ = scale; }

    void addTouchEventListener(std::function<void(Button*, TouchEvent)> listener) { onTouch_ = std::move(listener); }
    void addClickEventListener(std::function<void(Button*)> listener) { onClick_ = std::move(listener); }
    void setSwallowTouches(bool on);

    std::string describe() const override;

private:
    void build();
    void showState();
    void fitPictures();
    bool contains(Vec2 world) const;
    Label& title();

    void press(bool on);

    std::string normal_, pressed_, disabled_;
    std::string pressedGiven_, disabledGiven_;  // as asked for, before falling back
    std::shared_ptr<Sprite> picture_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<TouchListener> listener_;
    std::string titleFont_ = Label::defaultFont();
    float titleSize_ = 32;
    bool scale9_ = false, enabled_ = true, highlighted_ = false, standIn_ = false;
    bool taken_ = false;  // a scrolling container took the current touch over
    float pressedScale_ = 1;
    std::function<void(Button*, TouchEvent)> onTouch_;
    std::function<void(Button*)> onClick_;
};

}  // namespace engine
