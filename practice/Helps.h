#pragma once
// The rules of the three helps of a practice question, apart from the screen that shows
// them: what each confirmation says, what each costs when the host grants it, and which
// wrong options go.
#include <vector>

namespace practice {

struct HelpDialogText {
    const char* title;
    const char* message;
};
// The confirmation of help `kind` (0 "Hilang 2 Jawaban", 1 "Hilang 1 Jawaban",
// 2 "Pilih 2 Jawaban"); null texts for any other kind.
HelpDialogText helpDialogText(int kind);

// What help `kind` costs when the host grants it.
int helpCost(int kind);

// How many wrong options help `kind` removes (0 for the two-pick help).
int wrongOptionsRemoved(int kind);

// `count` different positions drawn at random from `candidates` (the wrong options still
// shown), fewer when there are not that many; drawn from the engine's generator, so a
// seeded run removes the same ones.
std::vector<int> drawWrongOptions(std::vector<int> candidates, int count);

}  // namespace practice
