#pragma once
// A titled message for the player. The game shows it in a panel of its own style, which it
// names with setPresenter; without one the message is only logged. Every message shown is
// recorded, oldest first, for tests and the scenario runner.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class MessageBox {
public:
    struct Shown {
        std::string title, text;
    };
    using Presenter = std::function<void(const std::string& title, const std::string& text)>;

    static void show(const std::string& text, const std::string& title);
    // What puts a message on screen (frame thread); an empty one leaves messages to the log.
    static void setPresenter(Presenter presenter);
    static std::vector<Shown> shown();
    static void clearRecord();
};

}  // namespace engine
