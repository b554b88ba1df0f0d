/*
 * Keeps the owned count in memory in step with the store. Both add and spend only work out a new
 * total; change stores it first and takes it over and announces it only on success, so a failed
 * store leaves the old count standing.
 */
#include "practice/HelpCount.h"

#include <algorithm>
#include <limits>

#include "content/StoredKeys.h"
#include "engine/base/Log.h"

namespace practice {

void HelpCount::load() {
    value_ = StoredKeys::hint();
    if (value_ < 0) {
        engine::log("Bermain: the stored help count %d is below none; counted as 0", value_);
        value_ = 0;
    }
    if (shown_) shown_(value_);
}

void HelpCount::onChange(std::function<void(int)> shown) {
    shown_ = std::move(shown);
    if (shown_) shown_(value_);
}

bool HelpCount::add(int amount, const std::function<bool(int)>& keep) {
    // Clamping to the room left avoids overflow; with 3 below the maximum, adding 5 adds 3. A
    // negative amount adds nothing.
    const int room = std::numeric_limits<int>::max() - value_;
    return change(value_ + std::clamp(amount, 0, room), keep);
}

void HelpCount::spend(int amount) {
    change(std::max(0, value_ - std::max(amount, 0)), {});
}

bool HelpCount::change(int to, const std::function<bool(int)>& keep) {
    // A given keep replaces the plain store, so it must save the total itself.
    const bool kept = keep ? keep(to) : StoredKeys::setHint(to);
    if (!kept) {
        engine::log("Bermain: the help count %d could not be stored; it stays %d", to, value_);
        return false;
    }
    value_ = to;
    if (shown_) shown_(value_);
    return true;
}

}  // namespace practice
