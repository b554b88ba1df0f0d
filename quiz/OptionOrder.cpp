#include "quiz/OptionOrder.h"

#include <algorithm>

#include "engine/base/Random.h"

namespace quiz {

std::vector<int> shuffleOptions(int count) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(std::max(count, 0)));
    // Each place takes a fresh draw among the indices not placed yet: every order is as likely.
    for (int p = 0; p < count; ++p) {
        int drawn = 0;
        do {
            drawn = engine::Random::intIn(0, count - 1);
        } while (std::find(order.begin(), order.end(), drawn) != order.end());
        order.push_back(drawn);
    }
    return order;
}

}  // namespace quiz
