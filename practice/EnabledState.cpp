/*
 * Turns a mixed set of controls off and later puts each back to the state it was found in. Each
 * state is recorded just before its control is switched off, and restore replays the records in
 * the same order. The records hold raw pointers, so the controls must outlive them or forget must
 * be called first.
 */
#include "practice/EnabledState.h"

#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"

namespace practice {

namespace {

bool enabled(const EnabledState::Control& control) {
    return std::visit(
        [](auto* p) {
            // The scroll view is switched by its touch flag alone; the other kinds share
            // isEnabled.
            if constexpr (std::is_same_v<decltype(p), engine::ScrollView*>) {
                return p->isTouchEnabled();
            } else {
                return p->isEnabled();
            }
        },
        control);
}

void enable(const EnabledState::Control& control, bool on) {
    std::visit(
        [on](auto* p) {
            if constexpr (std::is_same_v<decltype(p), engine::ScrollView*>) {
                p->setTouchEnabled(on);
            } else {
                p->setEnabled(on);
            }
        },
        control);
}

bool isNull(const EnabledState::Control& control) {
    return std::visit([](auto* p) { return p == nullptr; }, control);
}

}  // namespace

void EnabledState::saveAndDisable(const std::vector<Control>& controls) {
    // A new save replaces an unrestored one, and controls still disabled from that one are then
    // recorded as off.
    saved_.clear();
    for (const Control& control : controls) {
        if (isNull(control)) continue;
        saved_.emplace_back(control, enabled(control));
        enable(control, false);
    }
}

void EnabledState::restore() {
    for (const auto& [control, on] : saved_) enable(control, on);
    saved_.clear();
}

}  // namespace practice
