/*
 * Plays the engine from code as a player would: input calls build SDL events in window pixels,
 * push them on SDL's queue and run a frame to have them handled. Calls that act on the game boot
 * it on first use, while the tree lookups find nothing until then. A gate set on the Director
 * calls beforeFrame(), which waits for the task pool in headless runs and repeats held keys.
 * Points come in from the top-left corner and have their y flipped for the world. Lookups walk the
 * overlay, then the running scene, front to back.
 */
#include "engine/testing/Harness.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TaskPool.h"
#include "engine/platform/Window.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Toast.h"

namespace engine::testing {
namespace {

// mkdtemp fills in the six X's in place and creates the folder, so the pattern itself becomes the
// result. An empty result tells the constructor there is no folder to remove later.
std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nurvelo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        logWarning("harness: cannot make a temporary data folder");
        return {};
    }
    return pattern;
}

// Front to back: the reverse of drawing order (children with z >= 0 drawn last come first).
bool walkFrontToBack(Node& node, const std::function<bool(Node&)>& visit) {
    // An invisible node hides its whole subtree. True from any level means the visitor is
    // satisfied and ends the walk all the way up.
    if (!node.isVisible()) return false;
    const auto children = node.getChildren();  // a copy: a visitor may change the tree
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() >= 0 && walkFrontToBack(**it, visit)) return true;
    }
    // The node lies between its children: with children at z -1, 0 and 2 in drawing order, the
    // visits go 2, 0, the node, -1.
    if (visit(node)) return true;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() < 0 && walkFrontToBack(**it, visit)) return true;
    }
    return false;
}

// Whether anything of the node reaches the screen: an ancestor at scale 0 or one that passes
// its opacity down while transparent hides it as surely as the visible flag does.
bool isDrawn(const Node& node) {
    const Transform world = node.getNodeToWorldTransform();
    // A zero determinant means the node is squashed to a line or a point: scale 2 by 0 gives 2 * 0
    // - 0 * 0 = 0. The world transform includes the ancestors, so one at scale 0 shows up here
    // too.
    if (world.a * world.d - world.b * world.c == 0) return false;
    float opacity = node.getOpacity() / 255.0f;
    // Climbs only while the next parent cascades its opacity; beyond one that does not, nothing
    // reaches the node. A node at 128 under a cascading parent at 128 ends near 0.25.
    for (const Node* n = &node; opacity > 0 && n->getParent() && n->getParent()->isCascadeOpacityEnabled();) {
        n = n->getParent();
        opacity *= n->getOpacity() / 255.0f;
    }
    return opacity > 0;
}

bool labelShows(const Label& label, const std::string& text) {
    if (label.getString() == text) return true;
    for (const auto& line : label.lines()) {
        if (line == text) return true;
    }
    return false;
}

struct KeyName {
    const char* name;
    SDL_Keycode code;
    Uint16 mod = KMOD_NONE;  // held with it
};
// Names may share a code, as back and escape do. Held keys are tracked by code, so either name
// releases a key held under the other.
constexpr KeyName kKeys[] = {
    {"back", SDLK_ESCAPE}, {"escape", SDLK_ESCAPE}, {"backspace", SDLK_BACKSPACE}, {"left", SDLK_LEFT},
    {"right", SDLK_RIGHT}, {"up", SDLK_UP},         {"down", SDLK_DOWN},           {"space", SDLK_SPACE},
    {"return", SDLK_RETURN}, {"enter", SDLK_RETURN}, {"f11", SDLK_F11},
    {"alt+return", SDLK_RETURN, KMOD_LALT}, {"alt+enter", SDLK_RETURN, KMOD_LALT},
};

// A key from its scenario name: the named keys above, or a single letter a to z.
std::optional<KeyName> sdlKeyNamed(const std::string& name) {
    for (const auto& k : kKeys)
        if (name == k.name) return k;
    // SDL's codes for the lower-case letters equal their ASCII values. The name stays empty here,
    // as callers read only code and mod.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return KeyName{"", static_cast<SDL_Keycode>(name[0])};
    return std::nullopt;
}

}  // namespace

// Settles the data folder and the size but starts nothing; boot() does that. A folder passed in is
// kept afterwards, while one made here is owned and removed by the destructor.
Harness::Harness(RuntimeOptions options, BootFunction boot) : options_(std::move(options)), boot_(std::move(boot)) {
    if (options_.dataDir.empty()) {
        dataDir_ = makeTempDir();
        ownsDataDir_ = !dataDir_.empty();
        options_.dataDir = dataDir_;
    } else {
        dataDir_ = options_.dataDir;
    }
    if (options_.width <= 0 || options_.height <= 0) {
        if (options_.headless) {
            options_.width = 768;
            options_.height = 1280;
        }
    }
}

// The gate captures this harness, so it is taken off before anything else. The folder goes last,
// after the runtime has stopped, and ec keeps a failed removal from throwing out of a destructor.
Harness::~Harness() {
    if (booted_) Director::instance().setFrameGate(nullptr);
    Runtime::stop();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

// Later calls return true at once. If the runtime does not start, booted_ stays false and the next
// call tries again.
bool Harness::boot() {
    if (booted_) return true;
    if (!Runtime::isStarted() && !Runtime::start(options_)) return false;
    // Set before the frame below, because frame() calls boot() again and would otherwise recurse
    // without end.
    booted_ = true;
    // What earlier runs in this process showed or opened is not this run's.
    MessageBox::clearRecord();
    Toast::clearRecord();
    OpenUrl::clearRecord();
    Audio::instance().clearRecords();
    Director::instance().setFrameGate([this] { beforeFrame(); });
    if (boot_) boot_();
    // The first frame draws the first scene, as a player would first see it.
    frame();
    return true;
}

void Harness::beforeFrame() {
    // Scripted headless runs are deterministic: a frame starts only once every task handed
    // to the pool has returned and posted its completion, however slow the machine.
    if (options_.headless && waitForBackground_ && failure_.empty() &&
        !TaskPool::instance().waitUntilIdleFor(std::chrono::milliseconds(backgroundTimeoutMs_))) {
        // Kept for the rest of the run: with failure_ set the condition above is false, so later
        // frames do not wait out the timeout again.
        failure_ = "background work did not finish within " + std::to_string(backgroundTimeoutMs_) +
                   " ms of real time";
        logWarning("harness: %s", failure_.c_str());
    }
    // Marked as repeats, so the game can tell them from a fresh press. A released key has already
    // left keysHeld_ and gets none.
    for (int key : keysHeld_) pushKey(SDL_KEYDOWN, key, true);
}

// On a harness not yet booted this runs two frames: the one inside boot() and the one asked for.
void Harness::frame() {
    if (!boot()) return;
    Director::instance().stepFrame();
}

void Harness::wait(double seconds) {
    if (!boot()) return;
    auto& director = Director::instance();
    if (options_.headless) {
        director.advance(seconds);
        return;
    }
    // Windowed: frames follow the wall clock.
    using clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(director.getAnimationInterval());
    const auto end = clock::now() + std::chrono::duration<double>(seconds);
    auto next = clock::now();
    while (clock::now() < end && !director.hasEnded()) {
        director.stepFrame();
        // Each deadline is counted from the previous one, not from now, so one slow frame does not
        // shift those after it; for a deadline already past, sleep_until returns at once.
        next += std::chrono::duration_cast<clock::duration>(interval);
        std::this_thread::sleep_until(next);
    }
}

// Flips y, since the harness counts down from the top and the world counts up. With a visible
// origin of (0, 0) and a height of 1280, (100, 200) becomes (100, 1080).
Vec2 Harness::toWorld(Vec2 point) const {
    auto& director = Director::instance();
    Vec2 origin = director.getVisibleOrigin();
    Size visible = director.getVisibleSize();
    return {origin.x + point.x, origin.y + visible.height - point.y};
}

Vec2 Harness::toPixels(Vec2 point) const { return Director::instance().designToWindow(toWorld(point)); }

// Takes the middle of the content box to world space, then undoes toWorld(), so the result can be
// passed straight to tap().
Vec2 Harness::screenCentreOf(const Node& node) const {
    const Size size = node.getContentSize();
    Vec2 world = node.convertToWorldSpace({size.width / 2, size.height / 2});
    auto& director = Director::instance();
    Vec2 origin = director.getVisibleOrigin();
    Size visible = director.getVisibleSize();
    return {world.x - origin.x, origin.y + visible.height - world.y};
}

// Only queues the event; the caller runs the frame that handles it. Motion reports the left button
// as held between touchDown() and touchUp(), which set pressed_ before they call this.
void Harness::pushMouse(uint32_t type, Vec2 point) {
    Vec2 px = toPixels(point);
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = SDL_GetWindowID(Director::instance().sdlWindow());
        event.motion.which = 0;
        event.motion.state = pressed_ ? SDL_BUTTON_LMASK : 0;
        event.motion.x = static_cast<int>(std::lround(px.x));
        event.motion.y = static_cast<int>(std::lround(px.y));
    } else {
        event.button.windowID = SDL_GetWindowID(Director::instance().sdlWindow());
        event.button.which = 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<int>(std::lround(px.x));
        event.button.y = static_cast<int>(std::lround(px.y));
    }
    SDL_PushEvent(&event);
}

void Harness::touchDown(Vec2 point) {
    if (!boot()) return;
    pressed_ = true;
    pushMouse(SDL_MOUSEBUTTONDOWN, point);
    frame();
}

void Harness::touchMove(Vec2 point) {
    if (!boot()) return;
    pushMouse(SDL_MOUSEMOTION, point);
    frame();
}

void Harness::touchUp(Vec2 point) {
    if (!boot()) return;
    pressed_ = false;
    pushMouse(SDL_MOUSEBUTTONUP, point);
    frame();
}

void Harness::tap(Vec2 point) {
    touchDown(point);
    touchUp(point);
}

void Harness::drag(Vec2 from, Vec2 to, double seconds) {
    if (!boot()) return;
    const double interval = Director::instance().getAnimationInterval();
    // Turns the duration into whole moves, at least one, so a drag of 0 seconds still reaches its
    // end. At an interval of 1/60 s, 0.5 s gives 30 moves; press and release add a frame each, 32
    // in all.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / interval)));
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchUp(to);
}

void Harness::pushKey(uint32_t type, int sdlKey, bool repeat, uint16_t mod) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(Director::instance().sdlWindow());
    event.key.keysym.sym = sdlKey;
    event.key.keysym.mod = mod;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKey);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
}

// Mirrors what sdlKeyNamed() accepts, the table's names and then a to z, so a new kind of name has
// to go into both.
const std::vector<std::string>& Harness::keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& k : kKeys) all.emplace_back(k.name);
        for (char c = 'a'; c <= 'z'; ++c) all.emplace_back(1, c);
        return all;
    }();
    return names;
}

bool Harness::key(const std::string& name) {
    const auto k = sdlKeyNamed(name);
    if (!k || !boot()) return false;
    // A key already held has had its press, so only the release goes out. It leaves keysHeld_
    // before the frame, or beforeFrame() would repeat it after its release.
    const bool held = std::find(keysHeld_.begin(), keysHeld_.end(), k->code) != keysHeld_.end();
    if (!held) pushKey(SDL_KEYDOWN, k->code, false, k->mod);
    pushKey(SDL_KEYUP, k->code, false, k->mod);
    std::erase(keysHeld_, k->code);
    frame();
    return true;
}

bool Harness::keyDown(const std::string& name) {
    const auto k = sdlKeyNamed(name);
    if (!k || !boot()) return false;
    // A second keyDown() of a held key goes out as a repeat, and the code is listed once, so one
    // release is enough.
    const bool held = std::find(keysHeld_.begin(), keysHeld_.end(), k->code) != keysHeld_.end();
    pushKey(SDL_KEYDOWN, k->code, held, k->mod);
    if (!held) keysHeld_.push_back(k->code);
    frame();
    return true;
}

bool Harness::keyUp(const std::string& name) {
    const auto k = sdlKeyNamed(name);
    if (!k || !boot()) return false;
    pushKey(SDL_KEYUP, k->code, false, k->mod);
    std::erase(keysHeld_, k->code);
    frame();
    return true;
}

void Harness::wheel(Vec2 point, Vec2 steps) {
    if (!boot()) return;
    const Vec2 px = toPixels(point);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(Director::instance().sdlWindow());
    event.wheel.which = 0;
    // The exact turn goes in the precise fields and the rounded one in x and y: a turn of 0.3 is 0
    // whole notches and survives only in preciseX or preciseY.
    event.wheel.preciseX = steps.x;
    event.wheel.preciseY = steps.y;
    event.wheel.x = static_cast<Sint32>(std::lround(steps.x));
    event.wheel.y = static_cast<Sint32>(std::lround(steps.y));
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = static_cast<Sint32>(std::lround(px.x));
    event.wheel.mouseY = static_cast<Sint32>(std::lround(px.y));
    SDL_PushEvent(&event);
    frame();
}

void Harness::pushFinger(uint32_t type, int finger, Vec2 point) {
    auto& director = Director::instance();
    const Vec2 px = toPixels(point);
    int w = 1, h = 1;
    SDL_GetWindowSize(director.sdlWindow(), &w, &h);
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window, not as pixels: 384 in a window 768
    // wide becomes 0.5. The lower limit of 1 rules out a division by zero.
    event.tfinger.x = px.x / static_cast<float>(std::max(1, w));
    event.tfinger.y = px.y / static_cast<float>(std::max(1, h));
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    event.tfinger.windowID = SDL_GetWindowID(director.sdlWindow());
    SDL_PushEvent(&event);
}

bool Harness::fingerDown(int finger, Vec2 point) {
    if (finger < 1 || finger > kFingers || !boot()) return false;
    // A finger already down is pressed again but listed once, so a single fingerUp() frees it.
    if (std::find(fingersDown_.begin(), fingersDown_.end(), finger) == fingersDown_.end())
        fingersDown_.push_back(finger);
    pushFinger(SDL_FINGERDOWN, finger, point);
    frame();
    return true;
}

bool Harness::fingerMove(int finger, Vec2 point) {
    if (std::find(fingersDown_.begin(), fingersDown_.end(), finger) == fingersDown_.end() || !boot()) return false;
    pushFinger(SDL_FINGERMOTION, finger, point);
    frame();
    return true;
}

bool Harness::fingerUp(int finger, Vec2 point) {
    if (std::find(fingersDown_.begin(), fingersDown_.end(), finger) == fingersDown_.end() || !boot()) return false;
    std::erase(fingersDown_, finger);
    pushFinger(SDL_FINGERUP, finger, point);
    frame();
    return true;
}

void Harness::type(const std::string& utf8) {
    if (!boot()) return;
    // SDL carries typed text in pieces of at most 31 bytes; cut only between letters, and
    // turn line breaks into the return key.
    size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '\n') {
            key("return");
            ++i;
            continue;
        }
        size_t end = i;
        while (end < utf8.size() && utf8[end] != '\n') {
            size_t len = 1;
            const auto c = static_cast<unsigned char>(utf8[end]);
            // The lead byte tells how many bytes the letter takes. An é, 0xC3 0xA9, counts as 2
            // and is never split between two events.
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            // One byte is kept for the closing zero. Sixteen é's, 32 bytes, go out as fifteen and
            // then one. A single letter always fits, so every piece moves the loop on.
            if (end + len - i > SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) break;
            end += len;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(Director::instance().sdlWindow());
        // A letter cut short at the end of the text puts end past it, so the count is held to the
        // bytes that exist.
        const size_t n = std::min(end, utf8.size()) - i;
        utf8.copy(event.text.text, n, i);
        event.text.text[n] = '\0';
        SDL_PushEvent(&event);
        frame();
        i += n;
    }
}

bool Harness::shot(const std::string& path) {
    if (!boot()) return false;
    bool finished = false, ok = false;
    // What the player sees, toasts and all.
    Director::instance().captureNextFrame(
        path,
        [&](bool success, const std::string&) {
            finished = true;
            ok = success;
        },
        engine::CaptureOverlays::Shown);
    // The result arrives through the callback while frames run, so the capture gets up to three of
    // them. ok stays false if the callback reports a failure or does not come.
    for (int i = 0; i < 3 && !finished; ++i) frame();
    if (!finished) logWarning("harness: the screenshot %s was not taken", path.c_str());
    return ok;
}

bool Harness::resize(int width, int height) {
    if (!boot()) return false;
    const int largest = largestTextureSide(Director::instance().renderer().sdl());
    if (width < 64 || height < 64 || width > largest || height > largest) return false;
    Director::instance().setFrameSize(width, height);
    frame();
    return true;
}

void Harness::background() {
    if (!boot()) return;
    Director::instance().enterBackground();
}

void Harness::foreground() {
    if (!boot()) return;
    Director::instance().enterForeground();
    frame();
}

// Before boot this does nothing, so lookups come back empty instead of starting the engine. A
// visitor that returns true in the overlay keeps the scene from being walked at all.
void Harness::walkVisible(const std::function<bool(Node&)>& visit) const {
    if (!booted_) return;
    auto& director = Director::instance();
    if (walkFrontToBack(director.overlayRoot(), visit)) return;
    if (Scene* scene = director.getRunningScene()) walkFrontToBack(*scene, visit);
}

namespace {

std::string pictureOf(Node& node) {
    auto* sprite = dynamic_cast<Sprite*>(&node);
    return sprite ? sprite->getFileName() : std::string();
}

}  // namespace

Node* Harness::findNode(const std::string& nameOrPicture) const {
    Node* found = nullptr;
    walkVisible([&](Node& node) {
        const bool match = node.getName() == nameOrPicture || pictureOf(node) == nameOrPicture;
        if (match) found = &node;
        return match;
    });
    return found;
}

// Nodes with neither name nor picture are left out. The visitor returns false for each node, so
// the walk covers overlay and scene in full.
std::vector<Harness::NodeEntry> Harness::visibleNodes() const {
    std::vector<NodeEntry> nodes;
    walkVisible([&](Node& node) {
        NodeEntry entry{node.getName(), pictureOf(node), {}};
        if (!entry.name.empty() || !entry.picture.empty()) {
            entry.centre = screenCentreOf(node);
            nodes.push_back(std::move(entry));
        }
        return false;
    });
    return nodes;
}

Label* Harness::findLabel(const std::string& text) const {
    Label* found = nullptr;
    walkVisible([&](Node& node) {
        auto* label = dynamic_cast<Label*>(&node);
        if (label && isDrawn(*label) && labelShows(*label, text)) found = label;
        return found != nullptr;
    });
    return found;
}

// Climbs from the label's parent to the nearest ancestor with a touch listener. Listeners are
// looked at before the scene check, so a scene with its own is returned too. Null gives null, so
// the result of findLabel() can be passed in unchecked.
Node* Harness::tapTargetFor(Label* label) const {
    if (!label) return nullptr;
    for (Node* n = label->getParent(); n; n = n->getParent()) {
        if (!n->touchListeners().empty()) return n;
        if (dynamic_cast<Scene*>(n)) break;
    }
    return label;
}

bool Harness::hasText(const std::string& text) const { return findLabel(text) != nullptr; }

std::vector<std::string> Harness::visibleTexts() const {
    std::vector<std::string> texts;
    walkVisible([&](Node& node) {
        auto* label = dynamic_cast<Label*>(&node);
        if (label && isDrawn(*label)) texts.push_back(label->getString());
        return false;
    });
    return texts;
}

std::string Harness::sceneClass() const {
    if (!booted_) return {};
    Scene* scene = Director::instance().getRunningScene();
    return scene ? scene->screenClass() : std::string();
}

SettingsStore& Harness::store() {
    auto& store = SettingsStore::instance();
    // Before boot the store is opened on this harness's folder, so that keys can be set before the
    // game reads them.
    if (!booted_ && !store.isOpen()) store.open(SettingsStore::fileIn(dataDir_));
    return store;
}

bool Harness::hasEnded() const { return booted_ && Director::instance().hasEnded(); }

}  // namespace engine::testing
