/*
 * Answers each question about a help from a table indexed by its kind, with known guarding every
 * lookup. A new kind needs an entry in all three tables and a higher limit in known.
 */
#include "practice/Helps.h"

#include "engine/base/Random.h"

namespace practice {

namespace {

const HelpDialogText kTexts[] = {
    {"Hilang 2 Jawaban",
     "Dengan ini akan menghilangkan dua jawaban yang salah. Tekan YA untuk melanjutkan."},
    {"Hilang 1 Jawaban",
     "Dengan ini akan menghilangkan satu jawaban yang salah. Tekan YA untuk melanjutkan."},
    {"Pilih 2 Jawaban",
     "Dengan ini anda dapat memilih dua jawaban sekaligus. Tekan YA untuk melanjutkan"},
};
constexpr int kCosts[] = {2, 1, 1};
constexpr int kRemoved[] = {2, 1, 0};

bool known(int kind) {
    return kind >= 0 && kind < 3;
}

}  // namespace

HelpDialogText helpDialogText(int kind) {
    return known(kind) ? kTexts[kind] : HelpDialogText{nullptr, nullptr};
}

int helpCost(int kind) {
    return known(kind) ? kCosts[kind] : 0;
}

int wrongOptionsRemoved(int kind) {
    return known(kind) ? kRemoved[kind] : 0;
}

// Each draw is among those left, so it ends whatever the question holds.
std::vector<int> drawWrongOptions(std::vector<int> candidates, int count) {
    std::vector<int> drawn;
    // With candidates 4, 6, 7 and a draw at index 1, 6 is taken and 4, 7 remain, so no option
    // comes twice. A count of zero or less draws nothing.
    while (count-- > 0 && !candidates.empty()) {
        const int at = engine::Random::intIn(0, static_cast<int>(candidates.size()) - 1);
        drawn.push_back(candidates[static_cast<size_t>(at)]);
        candidates.erase(candidates.begin() + at);
    }
    return drawn;
}

}  // namespace practice
