#pragma once
// What lay enabled under a panel when it opened: the panel disables it all while it covers
// the screen and gives each control back the state it had, so an option taken away by a help
// stays taken away. A screen that changes those controls meanwhile (the game is over) forgets
// what was saved, and the controls stay as it left them.
#include <variant>
#include <vector>

namespace engine {
class Button;
class Menu;
class MenuItemImage;
class ScrollView;
}  // namespace engine

namespace practice {

class EnabledState {
public:
    using Control = std::variant<engine::Button*, engine::MenuItemImage*, engine::Menu*, engine::ScrollView*>;

    // Saves the state of every control (null ones are skipped) and disables them.
    void saveAndDisable(const std::vector<Control>& controls);
    // Gives every saved control its state back, once.
    void restore();
    void forget() { saved_.clear(); }
    bool holds() const { return !saved_.empty(); }

private:
    std::vector<std::pair<Control, bool>> saved_;
};

}  // namespace practice
