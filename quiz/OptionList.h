#pragma once
// The options of a quiz question: one button each, in a random order, one under the other.
// Each button keeps its option's identity by source index (its name: "0" is the right
// answer) and its place on screen by display position (its tag, and the letter it shows).
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace quiz {

struct Option {
    engine::Button* button = nullptr;
    engine::Sprite* letter = nullptr;
    engine::Label* label = nullptr;
    int position = 0;  // from the top, 0 first
    int source = 0;    // index into the question's options
    std::string text;
    bool removed = false;  // out of play for the rest of the question
};

class OptionList {
public:
    // Hears a tap that ended on an option; the letter has shown the press already.
    using Chosen = std::function<void(engine::Button&)>;

    // Shuffles `texts` and adds a button for each to `container` at `z`. The old options
    // stay; clear() takes them away first.
    void build(const std::vector<std::string>& texts, engine::Node& container, int z,
               Chosen chosen);
    // Takes the options off the screen and forgets them.
    void clear();

    const std::vector<Option>& all() const { return options_; }
    bool empty() const { return options_.empty(); }
    // The option that `button` shows, or null when it is none of these.
    const Option* find(const engine::Button& button) const;
    Option* atPosition(int position);

    // The height of the options one under the other with their gaps.
    float height() const;
    // Centres the column at `x` with its top at `top`.
    void place(float x, float top);
    // Each option grows in after the one above it, from scale 0.
    void growIn();

    // Every option but the removed ones.
    void setEnabled(bool on);
    void setLetterPressed(int position, bool pressed);
    // The verdict on an option: green for the right one, red for one picked wrongly, until
    // resetPictures.
    static void showRight(engine::Button& button);
    static void showWrong(engine::Button& button);
    // Every option back to its normal picture.
    void resetPictures();
    // Out of play for the rest of the question (a help took it away): it takes no touch,
    // loses its letter and greys its text.
    void remove(int position);
    // The texts in display order; a removed option has none.
    std::vector<std::string> shownTexts() const;

private:
    std::vector<Option> options_;
};

}  // namespace quiz
