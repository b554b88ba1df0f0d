#include "practice/EnabledState.h"

#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"

namespace practice {

namespace {

bool enabled(const EnabledState::Part& part) {
    return std::visit(
        [](auto* p) {
            if constexpr (std::is_same_v<decltype(p), engine::ScrollView*>) {
                return p->isTouchEnabled();
            } else {
                return p->isEnabled();
            }
        },
        part);
}

void enable(const EnabledState::Part& part, bool on) {
    std::visit(
        [on](auto* p) {
            if constexpr (std::is_same_v<decltype(p), engine::ScrollView*>) {
                p->setTouchEnabled(on);
            } else {
                p->setEnabled(on);
            }
        },
        part);
}

bool isNull(const EnabledState::Part& part) {
    return std::visit([](auto* p) { return p == nullptr; }, part);
}

}  // namespace

void EnabledState::saveAndDisable(const std::vector<Part>& parts) {
    saved_.clear();
    for (const Part& part : parts) {
        if (isNull(part)) continue;
        saved_.emplace_back(part, enabled(part));
        enable(part, false);
    }
}

void EnabledState::restore() {
    for (const auto& [part, on] : saved_) enable(part, on);
    saved_.clear();
}

}  // namespace practice
