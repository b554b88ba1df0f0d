/*
 * Draws by stamping a dot sprite into an off-screen sheet along each finger's path. The sheet,
 * palette and tool row hang under one hidden layer that the caller holds; the pad keeps raw
 * pointers into it and the callbacks capture the pad, so neither may be used after the other is
 * gone. The tool buttons change shared state (eraser_, brush_, scale_) that the next dot picks up,
 * even in mid-stroke. The touch methods ask canDraw before they stamp, and the stamping steps rely
 * on that check.
 */
#include "quiz/ScribblePad.h"

#include <algorithm>
#include <cmath>

#include "app/MyHelper.h"
#include "app/Screen.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace quiz {

const Color3 ScribblePad::kPalette[kColours] = {
    {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {255, 127, 0},
};

namespace {

// One picture serves the pen, the eraser, the palette and the colour button; setColor tints it
// where a colour is wanted.
const char* const kDot = "bermain/dot.png";
const Color4 kSheetTint(255, 255, 255, 100);
// The palette: dots 80 apart around the middle, resting in the tool row, rising above it.
constexpr float kPaletteFirst = -240, kPaletteStep = 80;
// A palette closed by the colour button goes back to 255, one closed by a choice to 243. The dots
// end at scale 0 either way, and the next opening moves them to 340 from wherever they are.
constexpr float kPaletteRest = 255, kPaletteUp = 340, kPaletteAfterChoice = 243;
constexpr float kPaletteOpenScale = 1.4f, kPaletteSeconds = 0.5f;
// The bar and the tool row above the tabs.
constexpr float kBarY = 248, kToolsY = 250;
constexpr float kColourX = 97, kSliderX = 270, kPenX = 450, kEraserX = 530, kClearX = 642;
constexpr float kColourButtonScale = 1.2f;

}  // namespace

ScribblePad::ScribblePad() = default;
ScribblePad::~ScribblePad() = default;

std::shared_ptr<ColorLayer> ScribblePad::build(std::function<bool()> drawing) {
    drawing_ = std::move(drawing);
    const Size visible = Director::instance().getVisibleSize();
    auto layer = ColorLayer::create(kSheetTint);
    layer->setName("coretan");
    layer->setVisible(false);
    layer_ = layer.get();

    // A window squeezed flatter than the tool rows still gets a sheet, one texel high; one
    // stretched taller than the renderer can hold gets the tallest sheet it can.
    const float largest = static_cast<float>(RenderTarget::largestSide());
    // Whole texels, since the size is cast to int below. A screen 1136 high gives a sheet of 736;
    // one 300 high would give -100 and is raised to 1.
    const float sheetHeight = std::clamp(std::floor(visible.height - kSheetRoom), 1.0f, largest);
    const float sheetWidth = std::clamp(std::floor(visible.width), 1.0f, largest);
    if (sheetHeight < visible.height - kSheetRoom || sheetWidth < std::floor(visible.width))
        log("scribble: the sheet is cut to %.0f x %.0f, the most the renderer holds", sheetWidth, sheetHeight);
    // Without a sheet the layer and its tools are still built, but no listener is added and
    // canDraw stays false.
    if (auto sheet = RenderTarget::create(static_cast<int>(sheetWidth), static_cast<int>(sheetHeight))) {
        // The position is the sheet's centre, so half its height is added to put the lower edge at
        // kSheetBottom: a sheet of 736 is centred at 641.
        sheet->setPosition(visible.width / 2, sheetHeight / 2 + kSheetBottom);
        sheet->setName("coretan-kertas");
        sheet_ = sheet.get();
        // One by one, so every finger draws its own line; the buttons in front come first.
        auto listener = TouchListener::createOneByOne();
        listener->setSwallowTouches(true);
        // The result decides whether the touch is claimed: when touchBegan refuses, the touch goes
        // on to whatever lies below.
        listener->onTouchBegan = [this](const Touch& t) { return touchBegan(t); };
        listener->onTouchMoved = [this](const Touch& t) { touchMoved(t); };
        listener->onTouchEnded = [this](const Touch& t) { touchEnded(t); };
        listener->onTouchCancelled = [this](const Touch& t) { touchEnded(t); };
        sheet->addTouchListener(listener);
        layer->addChild(sheet, 0);
    }

    // Both stamps exist from the start and are resized together, so changing tool is only a matter
    // of which one stamp() returns.
    pen_ = Sprite::create(kDot);
    rubber_ = Sprite::create(kDot);
    if (pen_) {
        pen_->setColor(brush_);
        pen_->setScale(scale_);
    }
    if (rubber_) {
        // With this blend mode a stamp takes paint off the sheet instead of adding a colour.
        rubber_->setBlendMode(BlendMode::Clear);
        rubber_->setScale(scale_);
    }

    if (auto cursor = Sprite::create("bermain/eraser.png")) {
        cursor->setVisible(false);
        cursor->setName("coretan-penghapus");
        cursor_ = cursor.get();
        layer->addChild(cursor, 3);
    }
    buildPalette(*layer);
    buildTools(*layer);
    return layer;
}

void ScribblePad::buildPalette(Node& layer) {
    const Size visible = Director::instance().getVisibleSize();
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < kColours; ++i) {
        auto dot = MenuItemImage::create(kDot, kDot, [this](Node* sender) { colorSelected(sender); });
        if (!dot) continue;
        // Offsets run from -240 for dot 0 through 0 for dot 3 to +240 for dot 6, which centres the
        // seven dots.
        dot->setPosition(visible.width / 2 + kPaletteFirst + kPaletteStep * static_cast<float>(i), kPaletteRest);
        dot->setScale(0);
        // The tag is the index into kPalette that colorSelected reads back, so it has to follow
        // the palette's order.
        dot->setTag(i);
        dot->setColor(kPalette[i]);
        dot->setName("coretan-warna-" + std::to_string(i));
        // A dot whose picture is missing leaves its slot null, which is why the palette loops test
        // each entry.
        dots_[i] = dot.get();
        menu->addItem(dot);
    }
    layer.addChild(menu, 2);
}

void ScribblePad::buildTools(Node& layer) {
    const Size visible = Director::instance().getVisibleSize();
    const float x0 = MyHelper::AddX;
    if (auto bar = Sprite::create("bermain/bottom_bar.png")) {
        bar->setPosition(visible.width / 2, kBarY);
        bar->setScaleX(visible.width);
        layer.addChild(bar, 1);
    }
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    if (auto colour = MenuItemImage::create(kDot, kDot, [this](Node*) { colorClick(); })) {
        colour->setPosition(x0 + kColourX, kToolsY);
        colour->setScale(kColourButtonScale);
        colour->setColor(brush_);
        colour->setName("coretan-pilih-warna");
        colourButton_ = colour.get();
        menu->addItem(colour);
    }
    layer.addChild(menu, 2);

    if (auto brush = Sprite::create("bermain/brush.png")) {
        brush->setPosition(x0 + kSliderX, kToolsY);
        layer.addChild(brush, 1);
    }
    auto slider = Slider::create();
    slider->loadBarTexture("bermain/brush2.png");
    slider->loadProgressBarTexture("bermain/brush2.png");
    slider->loadSlidBallTextures("bermain/brush_bar.png");
    // The starting scale_ in the header is worked out from the same kStartPercent, so knob and
    // stamps agree before the slider is first moved.
    slider->setPercent(kStartPercent);
    slider->setPosition(x0 + kSliderX, kToolsY);
    slider->setName("coretan-ukuran");
    slider->addEventListener([this](Slider* s, Slider::EventType e) {
        if (e == Slider::EventType::PercentChanged) sliderChanged(s->getPercent());
    });
    slider_ = slider.get();
    layer.addChild(slider, 2);

    // keep is where the button's pointer is stored for later picture changes; the clear button
    // passes null because its picture stays the same.
    struct Tool {
        const char* file;
        float x;
        Button** keep;
        void (ScribblePad::*click)();
    };
    const Tool tools[] = {
        {"bermain/b_pensil2.png", kPenX, &penButton_, &ScribblePad::pencilClick},
        {"bermain/b_penghapus.png", kEraserX, &eraserButton_, &ScribblePad::eraserClick},
        {"bermain/b_clear.png", kClearX, nullptr, &ScribblePad::clearClick},
    };
    for (const Tool& t : tools) {
        auto button = Button::create(t.file, t.file);
        button->setPosition(x0 + t.x, kToolsY);
        // The member pointer is copied into the lambda because the tools array is gone by the time
        // a click arrives.
        button->addClickEventListener([this, click = t.click](Button*) { (this->*click)(); });
        if (t.keep) *t.keep = button.get();
        layer.addChild(button, 2);
    }
}

// --- tools ---

void ScribblePad::pencilClick() {
    screen::playTouchSound();
    eraser_ = false;
    // The pictures ending in 2 mark the tool in use; buildTools starts with the pen's, matching
    // eraser_ being false.
    if (penButton_) penButton_->loadTextures("bermain/b_pensil2.png", "bermain/b_pensil2.png");
    if (eraserButton_) eraserButton_->loadTextures("bermain/b_penghapus.png", "bermain/b_penghapus.png");
    if (cursor_) cursor_->setVisible(false);
}

void ScribblePad::eraserClick() {
    screen::playTouchSound();
    // The cursor is not shown yet: it has no place until a finger touches the sheet, when
    // showCursor puts it there.
    eraser_ = true;
    if (penButton_) penButton_->loadTextures("bermain/b_pensil.png", "bermain/b_pensil.png");
    if (eraserButton_) eraserButton_->loadTextures("bermain/b_penghapus2.png", "bermain/b_penghapus2.png");
}

void ScribblePad::clearClick() {
    screen::playTouchSound();
    // Zero alpha makes the sheet transparent again, so the question shows through. dotsLaid_ is
    // left alone, as it counts from the build.
    if (sheet_) sheet_->clear(0, 0, 0, 0);
}

void ScribblePad::sliderChanged(int percent) {
    // Maps 0..100 to 0.35..1.0; 50 gives 0.5 * 0.65 + 0.35 = 0.675.
    scale_ = static_cast<float>(percent) / 100.0f * kScaleRange + kMinScale;
    if (pen_) pen_->setScale(scale_);
    if (rubber_) rubber_->setScale(scale_);
}

// The palette keeps whether it is open, so two presses in a row always close it again, even
// while the first one's animation runs.
void ScribblePad::colorClick() {
    screen::playTouchSound();
    if (paletteOpen_) {
        closePalette(kPaletteRest);
        return;
    }
    paletteOpen_ = true;
    for (MenuItemImage* dot : dots_) {
        if (!dot) continue;
        // A closing animation may still be running and would pull against this one. Scale and
        // height have absolute targets, so the dot arrives correctly from any halfway point.
        dot->stopAllActions();
        dot->runAction(Spawn::create(ScaleTo::create(kPaletteSeconds, kPaletteOpenScale),
                                     MoveTo::create(kPaletteSeconds, {dot->getPositionX(), kPaletteUp}),
                                     RotateBy::create(kPaletteSeconds, 360)));
    }
}

void ScribblePad::closePalette(float y) {
    paletteOpen_ = false;
    for (MenuItemImage* dot : dots_) {
        if (!dot) continue;
        dot->stopAllActions();
        dot->runAction(Spawn::create(EaseBackOut::create(ScaleTo::create(kPaletteSeconds, 0)),
                                     EaseBackOut::create(MoveTo::create(kPaletteSeconds, {dot->getPositionX(), y})),
                                     RotateBy::create(kPaletteSeconds, -360)));
    }
}

void ScribblePad::colorSelected(Node* dot) {
    screen::playTouchSound();
    // A null sender becomes -1 and fails the range check, so kPalette is never read out of bounds.
    const int tag = dot ? dot->getTag() : -1;
    if (tag < 0 || tag >= kColours) {
        engine::log("scribble: no colour for palette dot %d", tag);
        return;
    }
    // eraser_ is untouched: a colour picked while erasing shows on the sheet only once the pen is
    // chosen again.
    brush_ = kPalette[tag];
    if (pen_) pen_->setColor(brush_);
    if (colourButton_) colourButton_->setColor(brush_);
    closePalette(kPaletteAfterChoice);
}

// --- drawing ---

Sprite& ScribblePad::stamp() const { return eraser_ ? *rubber_ : *pen_; }

void ScribblePad::stampAt(Vec2 world, int touchId) {
    // The sheet has its own coordinates, while lastDot_ keeps the world point so that touchEnded
    // can compare it directly with the touch.
    sheet_->stamp(stamp(), sheet_->convertToNodeSpace(world));
    lastDot_[touchId] = world;
    ++dotsLaid_;
}

void ScribblePad::showCursor(Vec2 world) {
    if (!cursor_) return;
    cursor_->setVisible(eraser_);
    if (!eraser_) return;
    // The cursor is a child of the layer, not of the sheet, so it needs the layer's coordinates.
    // It shares scale_ with the stamps and so grows with them.
    cursor_->setPosition(layer_->convertToNodeSpace(world));
    cursor_->setScale(scale_);
}

// Checks both stamps whichever tool is active, so stamp() can dereference either; an unset
// drawing_ counts as no.
bool ScribblePad::canDraw() const { return sheet_ && pen_ && rubber_ && drawing_ && drawing_(); }

bool ScribblePad::touchBegan(const Touch& touch) {
    if (!canDraw()) return false;
    engine::log("scribble: a stroke begins (%s)", eraser_ ? "eraser" : "pen");
    stampAt(touch.location, touch.id);
    showCursor(touch.location);
    return true;
}

// Dots every kDotSpacing units from the previous point towards the current one; the current
// point is the next move's first dot, or the end's.
void ScribblePad::touchMoved(const Touch& touch) {
    if (!canDraw()) return;
    const Vec2 from = touch.previousLocation, to = touch.location;
    const float d = std::hypot(to.x - from.x, to.y - from.y);
    // One begin and end pair encloses all the dots of this move.
    sheet_->begin();
    // A move from x = 0 to x = 5 gives d / 2 = 2.5, so e runs 0, 1, 2 and dots fall at 0, 2 and 4;
    // 5 is left for the next event. With d = 0 the loop does not run, so the division by d below
    // is never by zero.
    for (int e = 0; static_cast<float>(e) < d / kDotSpacing; ++e) {
        const float t = kDotSpacing * static_cast<float>(e) / d;
        stampAt({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, touch.id);
    }
    sheet_->end();
    showCursor(to);
}

void ScribblePad::touchEnded(const Touch& touch) {
    // Compared before the erase, which would invalidate the iterator. After a move the last dot
    // lies short of the finger, so the end point still needs one.
    const auto last = lastDot_.find(touch.id);
    const bool again = last != lastDot_.end() && last->second == touch.location;
    // Forgotten before the canDraw test, so a finger lifted after the pad stops drawing leaves no
    // entry behind.
    lastDot_.erase(touch.id);
    if (!canDraw()) return;
    // A tap has already laid its dot where it began.
    if (!again) stampAt(touch.location, touch.id);
    // stampAt has just recorded this finger again, so its entry is removed a second time.
    lastDot_.erase(touch.id);
    if (eraser_ && cursor_) cursor_->setVisible(false);
}

}  // namespace quiz
