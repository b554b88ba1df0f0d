#pragma once
// Every screen of the game, by the class name its layer carries, with its scene factory.
// Each screen's source registers itself with one line, so tools that must know every screen
// (the random exerciser that checks each is reached, the per-screen benchmark) find screens
// added later without being told.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace screen {

struct ScreenEntry {
    std::string name;  // the layer's name, as expect-scene reads it
    std::function<std::shared_ptr<engine::Scene>()> create;
    // false for a screen no other screen leads to, or one only a whole try-out exam leads to
    // (20 answers or 30 minutes), which random input does not get through in a run
    bool reachable = true;
};

// In name order.
const std::vector<ScreenEntry>& registeredScreens();
const ScreenEntry* findScreen(const std::string& name);

// A file-scope object in the screen's source: `const screen::Registration kScreen{"Setting",
// Setting::createScene};`
struct Registration {
    Registration(std::string name, std::function<std::shared_ptr<engine::Scene>()> create, bool reachable = true);
};

}  // namespace screen
