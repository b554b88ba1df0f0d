#pragma once
// The ways a player walks through the try-out on a device with a question bank of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../practice/PracticeFixture.h"
#include "content/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "tryout/AnswerRecord.h"
#include "tryout/Bermain2.h"

namespace tryout_test {

using practice_test::Device;
using practice_test::plain;
using practice_test::Q;
using practice_test::tapNode;
using practice_test::tapText;

inline void toRiwayat(engine::testing::Harness& h) {
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    tapNode(h, "mainmenu/b_ujian.png");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Riwayat");
    h.wait(0.6);
}

inline void toPilihMapel(engine::testing::Harness& h) {
    toRiwayat(h);
    tapNode(h, "ujian/b_btn.png");
    h.wait(0.6);
    ASSERT_EQ(h.sceneClass(), "PilihMapel");
    h.wait(2.0);  // every row has grown in
}

// From the subject list: the subject's row, then the intro panel in place.
inline void openExam(engine::testing::Harness& h, int subject) {
    tapNode(h, "mapel-" + std::to_string(subject));
    h.wait(0.8);
    ASSERT_EQ(h.sceneClass(), "Bermain2");
    h.wait(0.6);
}

inline void startExam(engine::testing::Harness& h) {
    tapNode(h, "mainmenu/btn_mulai.png");
    h.wait(2.0);  // the intro has left and every option has grown
}

inline Bermain2* exam(engine::testing::Harness& h) {
    return dynamic_cast<Bermain2*>(h.findNode("Bermain2"));
}

// The option the player picks: the correct one (named "0") or a wrong one.
inline void answer(engine::testing::Harness& h, bool right, double wait = 2.1) {
    engine::Node* option = nullptr;
    h.findNode("bermain2-scroll");
    for (const auto& child : h.findNode("bermain2-scroll")->getChildren()) {
        for (const auto& node : child->getChildren()) {
            auto* button = dynamic_cast<engine::Button*>(node.get());
            if (!button || !button->isVisible()) continue;
            if ((button->getName() == "0") == right) option = button;
        }
    }
    ASSERT_TRUE(option) << (right ? "no right option" : "no wrong option");
    h.tap(h.screenCentreOf(*option));
    h.wait(wait);
}

// After the exam: the result, then its close button back to the subject list.
inline void closeResult(engine::testing::Harness& h) {
    ASSERT_EQ(h.sceneClass(), "Hasil");
    h.wait(0.6);  // the panel has grown
    tapNode(h, "hasil-tutup");
    h.wait(0.7);
    ASSERT_EQ(h.sceneClass(), "PilihMapel");
    h.wait(2.0);
}

// How often the host heard `method` with `firstArg` (any first argument when empty).
inline int hostCalls(const GameHarness& game, const std::string& method,
                     const std::string& firstArg = "") {
    int n = 0;
    for (const HostCall& c : game.host->calls()) {
        if (c.method != method) continue;
        const auto* arg = c.args.empty() ? nullptr : std::get_if<std::string>(&c.args.front());
        n += firstArg.empty() || (arg && *arg == firstArg);
    }
    return n;
}

inline int resultsShown(const GameHarness& game) {
    return hostCalls(game, "trackLayar", "[SCENE] Hasil");
}

inline std::vector<tryout::AnswerItem> storedRecord(engine::testing::Harness& h, int subject) {
    const auto items =
        tryout::parseRecord(h.store().getText("xml" + std::to_string(subject) + "_ujian", ""));
    return items.value_or(std::vector<tryout::AnswerItem>{});
}

inline int logCount(const std::string& substring) {
    int n = 0;
    for (const std::string& line : engine::Log::lines())
        n += line.find(substring) != std::string::npos;
    return n;
}

}  // namespace tryout_test
