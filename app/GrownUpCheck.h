#pragma once
// The grown-up check in front of every way out of the game and of what only a parent should
// do: a panel asks for the sum of two two-digit numbers, new at each opening and after each
// wrong answer, typed on a number pad. A right answer closes it and lets the action through;
// the third wrong answer, or "Batal", closes it and nothing happens.
//
//   addModal(check_.modal(), check_.build(), {.dimOpacity = 200});
//   check_.ask([] { AdmobHelper::showRateReview(); });
#include <functional>
#include <memory>
#include <string>

#include "app/Screen.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace screen {

class GrownUpCheck {
public:
    static constexpr int kTries = 3;
    static constexpr int kMaxDigits = 3;
    static constexpr const char* kTitle = "Untuk Orang Tua";
    // "Ketik jawaban: 27 + 45"
    static std::string question(int a, int b);

    GrownUpCheck() = default;
    GrownUpCheck(const GrownUpCheck&) = delete;
    GrownUpCheck& operator=(const GrownUpCheck&) = delete;
    ~GrownUpCheck();

    Modal& modal() { return modal_; }
    // The panel, to be added as a dialog of the screen.
    std::shared_ptr<engine::Node> build();
    // Opens with a new sum; `passed` runs once, after the panel has closed on the right answer,
    // and `refused` once it has closed on "Batal", the back key or the last wrong answer.
    // With `from`, that open dialog gives way to the check. False when the panel could not
    // open (another dialog is open or moving).
    bool ask(std::function<void()> passed, Modal* from = nullptr, std::function<void()> refused = {});
    bool isOpen() const { return modal_.isOpen(); }

    void typeDigit(int digit);
    void erase();
    void confirm();
    void cancel();

    // For the random exerciser and tests: answers the open check rightly, without its sum
    // being read from the screen. False when no check is open.
    static bool passOpenForTesting();

private:
    void newSum();
    void show();

    Modal modal_;
    engine::Label* question_ = nullptr;
    engine::Label* answer_ = nullptr;
    engine::Label* note_ = nullptr;
    int a_ = 0, b_ = 0;
    std::string typed_;
    int wrong_ = 0;
    bool decided_ = true;  // a right answer, the last wrong one or "Batal" was given
    std::function<void()> passed_;
    std::function<void()> refused_;
};

}  // namespace screen
