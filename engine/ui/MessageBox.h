#pragma once
// A titled message dialog. Windowed it is the system's dialog (which waits for the player);
// headless it is only logged and recorded, so a run never waits on it. Every message shown is
// recorded, oldest first, for tests and the scenario runner.
#include <string>
#include <vector>

namespace engine {

class MessageBox {
public:
    struct Shown {
        std::string title, text;
    };

    static void show(const std::string& text, const std::string& title);
    static std::vector<Shown> shown();
    static void clearRecord();
};

}  // namespace engine
