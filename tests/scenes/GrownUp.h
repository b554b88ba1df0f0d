#pragma once
// Answering the grown-up check as a parent does: reading the sum shown and typing on its pad.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

namespace grown_up {

// The sum the open check asks for, or nullopt when none is shown.
inline std::optional<int> askedSum(const engine::testing::Harness& h) {
    for (const std::string& text : h.visibleTexts()) {
        int a = 0, b = 0;
        if (std::sscanf(text.c_str(), "Ketik jawaban: %d + %d", &a, &b) == 2) return a + b;
    }
    return std::nullopt;
}

// Taps the pad key titled `title` of the open check.
inline bool tapKey(engine::testing::Harness& h, const std::string& title) {
    engine::Node* panel = h.findNode("cek-orang-tua");
    if (!panel) return false;
    for (const auto& child : panel->getChildren()) {
        auto* key = dynamic_cast<engine::Button*>(child.get());
        if (key && key->getTitleText() == title) {
            h.tap(h.screenCentreOf(*key));
            return true;
        }
    }
    return false;
}

// Types `answer` and confirms it; the check's panel has grown first.
inline void answer(engine::testing::Harness& h, int value) {
    h.wait(0.6);
    for (char digit : std::to_string(value)) ASSERT_TRUE(tapKey(h, std::string(1, digit)));
    ASSERT_TRUE(tapKey(h, "OK"));
    h.wait(0.6);
}

// Answers the open check rightly.
inline void pass(engine::testing::Harness& h) {
    h.wait(0.6);
    const auto sum = askedSum(h);
    ASSERT_TRUE(sum) << "no grown-up check is shown";
    answer(h, *sum);
}

}  // namespace grown_up
