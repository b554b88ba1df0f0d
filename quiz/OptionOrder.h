#pragma once
// The order in which a question's options are shown.
#include <vector>

namespace quiz {

// Source indices 0 to count - 1 in a uniformly random order, drawn from the engine's
// generator (so a seeded run shows the same order).
std::vector<int> shuffleOptions(int count);

}  // namespace quiz
