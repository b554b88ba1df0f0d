#pragma once
// A short message drawn above every scene near the bottom of the screen, which fades away by
// itself. A new toast replaces the one showing.
#include <string>
#include <vector>

namespace engine {

class Toast {
public:
    static constexpr float kSeconds = 2.5f;
    static void show(const std::string& text, float seconds = kSeconds);
    // Every text shown, oldest first (tests).
    static const std::vector<std::string>& shown();
    static void clearRecord();
};

}  // namespace engine
