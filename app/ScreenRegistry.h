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
    // The pictures its first frame shows, decoded ahead while the screen before it leaves. A
    // screen that draws lots (a backdrop of several) draws them here, for its next build.
    std::function<std::vector<std::string>()> pictures = {};
};

// In name order.
const std::vector<ScreenEntry>& registeredScreens();
const ScreenEntry* findScreen(const std::string& name);

// The factory of the screen registered as `name`, looked up when it is called. A screen leads
// to another area's screen this way, so no area includes the screens of an area beside or
// above it. Unknown, it logs a warning and makes nothing (the running screen stays).
// Asking for it starts decoding the screen's pictures (readAhead), since a screen asks for its
// next one when it starts to leave.
std::function<std::shared_ptr<engine::Scene>()> named(std::string name);
// Starts decoding the pictures of the screen registered as `name`, for a screen that builds
// its next one without asking by name.
void readAhead(const std::string& name);

// A file-scope object in the screen's source: `const screen::Registration kScreen{"Setting",
// Setting::createScene};`
struct Registration {
    Registration(std::string name, std::function<std::shared_ptr<engine::Scene>()> create, bool reachable = true,
                 std::vector<std::string> pictures = {});
    Registration(std::string name, std::function<std::shared_ptr<engine::Scene>()> create, bool reachable,
                 std::function<std::vector<std::string>()> pictures);
};

}  // namespace screen
