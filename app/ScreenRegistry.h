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

// The factory of the screen registered as `name`, looked up when it is called. A screen leads
// to another area's screen this way, so no area includes the screens of an area beside or
// above it. Unknown, it logs a warning and makes nothing (the running screen stays).
std::function<std::shared_ptr<engine::Scene>()> named(std::string name);

// A file-scope object in the screen's source: `const screen::Registration kScreen{"Setting",
// Setting::createScene};`
struct Registration {
    Registration(std::string name, std::function<std::shared_ptr<engine::Scene>()> create, bool reachable = true);
};

}  // namespace screen
