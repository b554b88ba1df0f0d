#pragma once
// The scribble tab of the tools panel: a translucent sheet over the question on which a
// child works a sum out by hand. Strokes are dots stamped into an off-screen picture every 2
// units along each finger's way; a palette of seven colours, a size slider, a pen, an eraser
// that clears what it passes over, and a button that clears the whole sheet.
//
// The pad draws only while `drawing()` says so (the panel open on this tab); its touches are
// its own then, so nothing under the panel hears them.
#include <functional>
#include <map>
#include <memory>

#include "engine/base/Geometry.h"

namespace engine {
class Button;
class ColorLayer;
class MenuItemImage;
class Node;
class RenderTarget;
class Slider;
class Sprite;
struct Touch;
}  // namespace engine

namespace quiz {

class ScribblePad {
public:
    static constexpr int kColours = 7;
    static const engine::Color3 kPalette[kColours];
    static constexpr float kSheetBottom = 273;  // the sheet's lower edge on screen
    static constexpr float kSheetRoom = 400;    // the sheet is this much lower than the screen
    static constexpr float kDotSpacing = 2;
    static constexpr float kMinScale = 0.35f, kScaleRange = 0.65f;
    static constexpr int kStartPercent = 50;

    ScribblePad();
    ~ScribblePad();
    ScribblePad(const ScribblePad&) = delete;
    ScribblePad& operator=(const ScribblePad&) = delete;

    // Builds the scribble layer, hidden, and returns it for the panel to hold.
    std::shared_ptr<engine::ColorLayer> build(std::function<bool()> drawing);

    void pencilClick();
    void eraserClick();
    void clearClick();
    void colorClick();
    void colorSelected(engine::Node* dot);
    void sliderChanged(int percent);

    bool isEraser() const { return eraser_; }
    bool isPaletteOpen() const { return paletteOpen_; }
    engine::Color3 brushColor() const { return brush_; }
    float strokeScale() const { return scale_; }
    engine::RenderTarget* sheet() const { return sheet_; }
    engine::Node* layer() const { return layer_; }
    engine::Sprite* penStamp() const { return pen_.get(); }
    engine::Sprite* eraserStamp() const { return rubber_.get(); }
    engine::Sprite* eraserCursor() const { return cursor_; }
    engine::Slider* slider() const { return slider_; }
    engine::MenuItemImage* paletteDot(int i) const { return dots_[i]; }
    // Dots stamped since the pad was built (the eraser's too).
    long dotsLaid() const { return dotsLaid_; }

    // Touches, in screen (world) points; also what the pad's listener calls.
    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);

private:
    void buildPalette(engine::Node& layer);
    void buildTools(engine::Node& layer);
    bool canDraw() const;
    engine::Sprite& stamp() const;
    void stampAt(engine::Vec2 world, int touchId);
    void showCursor(engine::Vec2 world);
    void closePalette(float y);

    std::function<bool()> drawing_;
    engine::Node* layer_ = nullptr;
    engine::RenderTarget* sheet_ = nullptr;
    engine::Sprite* cursor_ = nullptr;
    engine::MenuItemImage* dots_[kColours] = {};
    engine::MenuItemImage* colourButton_ = nullptr;
    engine::Button* penButton_ = nullptr;
    engine::Button* eraserButton_ = nullptr;
    engine::Slider* slider_ = nullptr;
    // The two stamps belong to the pad and never join the scene.
    std::shared_ptr<engine::Sprite> pen_, rubber_;
    std::map<int, engine::Vec2> lastDot_;  // per finger: where it stamped last
    bool eraser_ = false, paletteOpen_ = false;
    engine::Color3 brush_{0, 0, 0};
    float scale_ = kMinScale + kScaleRange * kStartPercent / 100.0f;
    long dotsLaid_ = 0;
};

}  // namespace quiz
