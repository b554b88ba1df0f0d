#pragma once
// The tools of a question screen: a button that slides in a full-screen panel with two tabs,
// the calculator and the scribble pad. The practice question and the try-out exam use it
// alike; the screen says what lies under the panel through its hooks.
//
// The panel keeps its own state: it opens only when closed, closes only when open, and
// ignores both while it slides. It moves to fixed places (off the right edge, over the
// screen), so no press order can leave it half way.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "quiz/Calculator.h"
#include "quiz/ScribblePad.h"

namespace engine {
class Button;
class ColorLayer;
class Label;
class MenuItemImage;
class Node;
}  // namespace engine

namespace screen {
class ScreenLayer;
}

namespace quiz {

class ToolsPanel {
public:
    struct Hooks {
        std::function<void()> opening;  // the screen saves and disables what lies under the panel
        std::function<void()> closed;   // the panel is back off screen: the screen restores what it saved
        std::function<bool()> allowed;  // unset: the panel may always open
    };
    enum class Mode { Calculator = 0, Scribble = 1 };
    static constexpr float kSlideSeconds = 0.5f;
    // The tools button floats over the foot of the question's scroll view (130 up from the
    // bottom edge, 124 tall): content that can scroll this far above the edge clears it.
    static constexpr float kRoomOver = 274;

    ToolsPanel();
    ~ToolsPanel();
    ToolsPanel(const ToolsPanel&) = delete;
    ToolsPanel& operator=(const ToolsPanel&) = delete;

    // Builds the tools button on `playLayer` and the panel just off the right edge on `owner`.
    // With `growButton` the button grows in at once; otherwise it waits at scale 0 for the
    // screen to grow it.
    void build(screen::ScreenLayer& owner, engine::Node& playLayer, Hooks hooks, bool growButton = true);

    bool open();   // helpClick: false when open, moving or not allowed
    bool close();  // closeBantuanClick: false when closed or moving
    bool isOpen() const { return state_ == State::Open; }
    bool isClosed() const { return state_ == State::Closed; }
    bool isMoving() const { return state_ == State::Opening || state_ == State::Closing; }

    // The button floats over the lowest options: while `mark` (at full size) would show under
    // it, the button fades out of its way, and back once `seconds` have passed.
    void makeRoomFor(const engine::Node& mark, float seconds);

    void CalcClick();
    void CoretClick();
    // A calculator key by its label.
    void buttonClick(const std::string& key);

    Mode mode() const { return mode_; }
    engine::Button* button() const { return button_; }  // the tools button
    engine::Node* panel() const { return panel_; }
    engine::Button* key(const std::string& label) const;
    engine::Label* displayLine() const { return display_; }
    engine::Label* expressionLine() const { return expression_; }
    const Calculator& calculator() const { return calc_; }
    ScribblePad& pad() { return pad_; }

private:
    void showTab(Mode mode);  // the calculator or the scribble pad, with its tab chosen
    enum class State { Closed, Opening, Open, Closing };
    void buildPanel(engine::Node& owner);
    void buildTabs(engine::Node& panel);
    void buildCalculator(engine::Node& layer);
    void showLines();
    void slide(State to);

    Hooks hooks_;
    State state_ = State::Closed;
    Mode mode_ = Mode::Calculator;
    Calculator calc_;
    ScribblePad pad_;
    engine::Button* button_ = nullptr;
    engine::Vec2 buttonHome_;
    engine::Node* panel_ = nullptr;
    engine::Node* calculatorLayer_ = nullptr;
    engine::MenuItemImage* calcTab_ = nullptr;
    engine::MenuItemImage* coretTab_ = nullptr;
    engine::Label* display_ = nullptr;
    engine::Label* expression_ = nullptr;
    float displayRoom_ = 0, expressionRoom_ = 0;
    std::array<engine::Button*, 19> keys_{};
};

}  // namespace quiz
