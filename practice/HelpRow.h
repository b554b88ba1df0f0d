#pragma once
// The row of helps under the question: "Hilang 2 Jawaban", "Hilang 1 Jawaban",
// "Pilih 2 Jawaban" and the lamp that opens the ways to earn more, with the count of helps
// owned written on the lamp. The row remembers what the question allows: a help the
// question has no room for, or the question's one help once taken, stays off whatever
// later turns the row back on.
#include <array>
#include <functional>
#include <vector>

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace practice {

class HelpRow {
public:
    // The buttons' tags, which are also the kinds of help.
    static constexpr int kHilang2 = 0, kHilang1 = 1, kPilih2 = 2, kLamp = 3, kButtons = 4;

    // Which buttons took touches when a panel over the row opened.
    struct State {
        std::array<bool, kButtons> enabled{};
    };

    // The four buttons on `parent`, centred on height `y`, each on as far as the question
    // allows. `popIn` grows them in. `click` hears the button pressed.
    void build(engine::Node& parent, float y, bool popIn,
               std::function<void(engine::Button*)> click);

    // This question has no room for help `kind` (too few wrong answers).
    void ruleOut(int kind);
    // The question's one help was taken: the three helps stay off until the next question;
    // the lamp, which only earns more, does not.
    void markUsed();
    bool used() const { return used_; }

    // The row (the three helps, each as far as the question allows it, and the lamp): the
    // lamp takes presses whenever the helps could.
    void setHelpsEnabled(bool on);
    void setLampEnabled(bool on);
    bool isEnabled(int kind) const;

    // For a panel that covers the row: everything off, and back as it was found.
    State saveAndDisable();
    void restore(const State& saved);

    void showCount(int count);
    // The buttons built, for the screen's exit animations.
    std::vector<engine::Button*> buttons() const;

private:
    bool allowed(int kind) const;
    void setEnabled(int kind, bool on);

    std::array<engine::Button*, kButtons> buttons_{};
    std::array<bool, kButtons> ruledOut_{};
    bool used_ = false;
    engine::Label* count_ = nullptr;
};

}  // namespace practice
