#pragma once
// The helps the player owns ("Bantuan"), as the play screen keeps them: read from the store
// when the question is built, and every change stored and shown at once.
#include <functional>

namespace practice {

class HelpCount {
public:
    // Reads the stored count; a negative one (a damaged store) counts as none.
    void load();
    int value() const { return value_; }

    // `shown` hears every new count.
    void onChange(std::function<void(int)> shown);

    // Adds `amount` (never past the largest count an int holds). `keep` stores the new count
    // (the count alone when not given); when it cannot, the count stays as it was and add
    // returns false.
    bool add(int amount, const std::function<bool(int)>& keep = {});
    // Takes `amount` away, never going below none.
    void spend(int amount);

private:
    bool change(int to, const std::function<bool(int)>& keep);

    int value_ = 0;
    std::function<void(int)> shown_;
};

}  // namespace practice
