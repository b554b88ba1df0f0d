/*
 * Plays the game at random until a fault, the game's end or the last event. Each round picks an
 * event from a scan of the drawn tree, sends it as one scenario line through the runner, then
 * scans again to look for warnings, failures or a screen that no longer reacts. Lines go into the
 * replay before they run, with the screens reached, so a run can be played back. Choices come from
 * one generator fed with seed and segment. A watchdog thread shares the current line and the time
 * of last progress under a mutex and ends the process when a line hangs.
 */
#include "engine/testing/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHooks.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

namespace engine::testing {
namespace {

// What one event is made of, and how often each kind comes.
enum class Kind { TapTarget, TapRandom, Drag, Back, Key, HoldKey, Type, Fingers, Resize, Background, Wait, Idle, Hook };

constexpr int kSizes[][2] = {
    {768, 1280}, {480, 800}, {720, 1280}, {1080, 1920}, {600, 1024}, {320, 480}, {1536, 2048},
    {1280, 768}, {800, 480}, {1280, 720}, {1920, 1080}, {1024, 600}, {480, 320}, {2048, 1536},
};

const char* const kWords[] = {
    "Budi", "Siti Aisyah", "anak sholeh", "kelas 3", "Ahmad", "wudhu", "shalat subuh",
    "Nur", "zakat fitrah", "Muhammad Rizky", "puasa Ramadhan", "a", "",
};
const char* const kArabic[] = {"بسم الله", "محمد", "السلام عليكم", "الحمد لله", "ﷺ", "قُلْ هُوَ اللَّهُ أَحَدٌ"};
// Some of these are several code points shown as one picture, joined by skin tones, flag letters
// or zero-width joiners, so cutting text by code point can split them.
const char* const kEmoji[] = {"😀", "🕌", "👍🏽", "🇮🇩", "👨‍👩‍👧", "⭐", "❤️", "🤲"};
// Characters that mean something to quoting, format strings or markup, to show whether typed text
// is ever read as more than text.
const char* const kOdd[] = {"\"", "\\", "\n", "#", "  ", "'", "%s", "%n", "\\n", "<b>", "é", "ß"};

// Code point ranges that random letters come from: ASCII, Latin-1, Arabic, emoji, CJK.
constexpr uint32_t kRanges[][2] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x600, 0x6FF}, {0x1F300, 0x1FAFF}, {0x4E00, 0x9FFF}};

// The lead byte holds the top bits and each later byte six more. U+00E9 takes the second branch:
// 0xC0 | 3 and 0x80 | 0x29 give 0xC3 0xA9. Surrogates are not checked for; kRanges holds none.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A scenario's quoted word: line breaks, quotes and backslashes escaped.
std::string quote(const std::string& text) {
    // The replay holds one event per line, so a raw line break would cut an event in two. Bytes of
    // longer UTF-8 letters pass unchanged, as none of them equals an ASCII character.
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out + "\"";
}

// Cuts the result at 127 characters, so it suits short event lines and not typed text. The
// arguments go through C varargs: pass numbers or C strings, not a std::string.
std::string format(const char* fmt, auto... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// The old hash takes part in the sum, so the order of the values matters and not just which values
// were mixed in.
void mix(uint64_t& hash, uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
}

// lround has no defined result for NaN or infinity, so these count as 0.
long rounded(float v) { return std::isfinite(v) ? std::lround(v) : 0; }

bool takesTouches(const Node& node) {
    return std::any_of(node.touchListeners().begin(), node.touchListeners().end(),
                       [](const auto& l) { return l->isEnabled(); });
}

}  // namespace

Monkey::Monkey(Harness& harness, MonkeyOptions options)
    : harness_(harness), options_(std::move(options)), runner_(harness) {
    // One seed gives each segment its own random numbers, and the same pair gives the same numbers
    // again.
    std::seed_seq seeds{options_.seed, static_cast<uint32_t>(options_.segment)};
    random_.seed(seeds);
}

// Destroying a std::thread that is still joinable ends the process, so the watchdog is stopped
// here too in case run() was left early.
Monkey::~Monkey() { stopWatchdog(); }

// --- the drawn tree ---

Monkey::Scan Monkey::scan() const {
    // Gathers the targets that can be tapped, whether something enabled is shown, and a signature
    // of the picture. Equal signatures before and after an event count as no reaction.
    Scan result;
    uint64_t hash = 1469598103934665603ull;
    long index = 0;
    // The lambda gets itself as self in order to recurse. World transform and opacity come down as
    // arguments, so no node has to climb its ancestors; cascade is the parent's flag, not the
    // node's own.
    auto visit = [&](auto& self, const Node& node, const Transform& parent, float parentOpacity, bool cascade,
                     bool inEnabledMenu) -> void {
        if (!node.isVisible()) return;
        const Transform world = parent * node.getNodeToParentTransform();
        if (world.a * world.d - world.b * world.c == 0) return;  // flattened, and so is all below
        const float opacity = node.getOpacity() / 255.0f * (cascade ? parentOpacity : 1.0f);
        const auto* menu = dynamic_cast<const Menu*>(&node);
        // Transparent nodes are counted as well, so a node that comes or goes shifts the numbers
        // of those after it. Their children are still visited, since without cascading they may be
        // drawn.
        ++index;
        if (opacity > 0) {
            mix(hash, static_cast<uint64_t>(index));
            // Positions are rounded to whole units and the matrix to hundredths, so tiny drift is
            // no reaction: a move from 100.1 to 100.3 leaves the hash alone, a scale going from 1
            // to 1.05 does not.
            for (float v : {world.tx, world.ty}) mix(hash, static_cast<uint64_t>(rounded(v)));
            for (float v : {world.a, world.b, world.c, world.d}) mix(hash, static_cast<uint64_t>(rounded(v * 100)));
            mix(hash, static_cast<uint64_t>(rounded(opacity * 255)));
            if (auto* label = dynamic_cast<const Label*>(&node))
                mix(hash, std::hash<std::string>{}(label->getString()));
            if (auto* button = dynamic_cast<const Button*>(&node)) {
                // Packs two flags into one number: enabled alone is 2, enabled and highlighted 3,
                // so a button that looks pressed changes the signature.
                mix(hash, button->isEnabled() * 2u + button->isHighlighted());
                result.enabledButtons |= button->isEnabled();
            } else if (auto* item = dynamic_cast<const MenuItemImage*>(&node)) {
                mix(hash, item->isEnabled() * 2u + item->isSelected());
                if (inEnabledMenu && item->isEnabled()) {
                    result.enabledButtons = true;
                    result.targets.push_back({world, node.getContentSize()});
                }
            } else if (auto* box = dynamic_cast<const EditBox*>(&node)) {
                result.enabledButtons |= box->isEnabled();
            }
            // A menu takes the touches of its items: they are the targets, not the menu's area.
            if (!menu && takesTouches(node)) result.targets.push_back({world, node.getContentSize()});
        }
        // Holds for direct children only, as each node passes on its own result: an item below a
        // plain node inside the menu is no target.
        const bool enabledMenu = menu && menu->isEnabled() && takesTouches(node);
        for (const auto& child : node.getChildren()) {
            self(self, *child, world, opacity, node.isCascadeOpacityEnabled(), enabledMenu);
        }
    };
    auto& director = Director::instance();
    // Hash and index run on from the overlay into the scene, so a change in either changes the
    // signature.
    visit(visit, director.overlayRoot(), Transform::identity(), 1.0f, false, false);
    if (Scene* scene = director.getRunningScene()) visit(visit, *scene, Transform::identity(), 1.0f, false, false);
    result.signature = hash;
    result.screen = std::hash<std::string>{}(harness_.sceneClass());
    return result;
}

// --- choosing events ---

bool Monkey::chance(double p) { return std::bernoulli_distribution(p)(random_); }
// Both ends can come up, so callers that index a list pass its size minus 1.
int Monkey::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
double Monkey::betweenReal(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

Vec2 Monkey::randomPoint() {
    const Size visible = Director::instance().getVisibleSize();
    return {static_cast<float>(betweenReal(0, visible.width)), static_cast<float>(betweenReal(0, visible.height))};
}

// The reverse of Harness::toWorld(): with a visible origin of (0, 0) and a height of 1280, world y
// 1080 becomes 200.
Vec2 Monkey::toScreen(Vec2 world) const {
    auto& director = Director::instance();
    const Vec2 origin = director.getVisibleOrigin();
    return {world.x - origin.x, origin.y + director.getVisibleSize().height - world.y};
}

// Somewhere on a target (not only its centre), or anywhere when there is none. Targets
// tapped less often on this screen come first, so the monkey gets past the buttons it
// already knows (the way home) to the ones that lead further.
Vec2 Monkey::pointNear(const Scan& scan) {
    if (scan.targets.empty()) return randomPoint();
    std::vector<double> weights;
    std::vector<uint64_t> keys;
    weights.reserve(scan.targets.size());
    keys.reserve(scan.targets.size());
    for (const Target& t : scan.targets) {
        // The centre, rounded to a grid of 16 units, stands for the target from one scan to the
        // next: x 100 and x 103 both give 6. Targets with centres in the same cell share a count.
        const Vec2 centre = toScreen(t.world.apply({t.size.width / 2, t.size.height / 2}));
        uint64_t key = scan.screen;
        mix(key, static_cast<uint64_t>(rounded(centre.x / 16)));
        mix(key, static_cast<uint64_t>(rounded(centre.y / 16)));
        const auto found = taps_.find(key);
        const double count = found == taps_.end() ? 0 : found->second;
        // A new target weighs 1, one chosen once 1/4, one chosen three times 1/16. Of two targets
        // with counts 0 and 1, the new one is picked 80% of the time.
        weights.push_back(1.0 / ((1 + count) * (1 + count)));
        keys.push_back(key);
    }
    const size_t i = std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_);
    // Counts the choice, not a tap: drags and fingers that start on a target raise it as well.
    ++taps_[keys[i]];
    const Target& t = scan.targets[i];
    // Keeps a tenth of the size away from each edge. The point is chosen in the node's own space
    // before the transform, so it lands on a scaled or turned node too.
    const Vec2 local{t.size.width * static_cast<float>(betweenReal(0.1, 0.9)),
                     t.size.height * static_cast<float>(betweenReal(0.1, 0.9))};
    return toScreen(t.world.apply(local));
}

// What is owed comes first: the return from the background, then a due key release, then mostly a
// finger still down. Only after that is a new event drawn by weight. event_ is the index of the
// event being chosen, as run() raises it after sending.
std::string Monkey::nextEvent(const Scan& scan) {
    if (foregroundAt_ >= 0 && event_ >= foregroundAt_) {
        foregroundAt_ = -1;
        return "foreground";
    }
    // One release per call, since a call returns one line; other overdue keys follow on later
    // calls.
    for (auto it = heldKeys_.begin(); it != heldKeys_.end(); ++it) {
        if (it->releaseAt <= event_) {
            std::string line = "key-up " + it->name;
            heldKeys_.erase(it);
            return line;
        }
    }
    if (!fingers_.empty() && chance(0.6)) return fingerEvent(scan);

    const bool typing = Director::instance().isTextInputActive();
    // A child grows bored of a screen: the longer it stays, the likelier it presses back.
    if (scan.screen != boredOf_) {
        boredOf_ = scan.screen;
        eventsOnScreen_ = 0;
    }
    ++eventsOnScreen_;
    // Grows by 1 every 40 events and stops at 30 after 1200. After 400 events the weight of back
    // is 2.5 + 10 = 12.5. Events returned above this point are not counted.
    const double boredom = std::min(30.0, static_cast<double>(eventsOnScreen_) / 40.0);
    std::vector<const TestHook*> ready;
    for (const TestHook& hook : testHooks())
        if (hook.ready()) ready.push_back(&hook);
    // A weight of 0 is never picked, which keeps the Hook case below from indexing an empty list.
    const std::pair<Kind, double> weights[] = {
        {Kind::TapTarget, scan.targets.empty() ? 0 : 45},
        // On a screen of one or two buttons (a game in play) a child mostly taps the field.
        {Kind::TapRandom, scan.targets.size() <= 2 ? 40 : 8},
        {Kind::Drag, 8},
        {Kind::Back, 2.5 + boredom},
        {Kind::Key, 3},
        {Kind::HoldKey, 1.5},
        {Kind::Type, typing ? 30 : 1.5},
        {Kind::Fingers, fingers_.empty() ? 2.5 : 0},
        {Kind::Resize, 1},
        {Kind::Background, foregroundAt_ < 0 ? 0.6 : 0},
        {Kind::Wait, 22},
        {Kind::Idle, 3},
        // What a grown-up would do for the child, now and then, so what lies behind it is reached.
        {Kind::Hook, ready.empty() ? 0 : 4},
    };
    double total = 0;
    for (const auto& w : weights) total += w.second;
    // Takes each weight off the pick until the rest falls inside one. With 45 and 8 in front, a
    // pick of 50 leaves 5 after the first and lands on the second. Should rounding carry it past
    // the end, kind stays Wait.
    double pick = betweenReal(0, total);
    Kind kind = Kind::Wait;
    for (const auto& w : weights) {
        if (pick < w.second) {
            kind = w.first;
            break;
        }
        pick -= w.second;
    }
    switch (kind) {
    case Kind::TapTarget: return tapEvent(scan);
    case Kind::TapRandom: {
        const Vec2 p = randomPoint();
        return format("tap %.1f %.1f", p.x, p.y);
    }
    case Kind::Drag: return dragEvent(scan);
    case Kind::Back: return "key back";
    case Kind::Key: {
        const auto& names = Harness::keyNames();
        return "key " + names[static_cast<size_t>(between(0, static_cast<int>(names.size()) - 1))];
    }
    case Kind::HoldKey: return holdKeyEvent();
    case Kind::Type: return typeEvent();
    case Kind::Fingers: return fingerEvent(scan);
    case Kind::Resize: return resizeEvent();
    case Kind::Background:
        // Due in 1 to 3 events. Until then foregroundAt_ is not negative, so the weight above is 0
        // and no second background is drawn.
        foregroundAt_ = event_ + between(1, 3);
        return "background";
    case Kind::Idle: return idleEvent();
    case Kind::Hook: return "test-hook " + ready[static_cast<size_t>(between(0, static_cast<int>(ready.size()) - 1))]->name;
    case Kind::Wait: break;
    }
    return waitEvent();
}

std::string Monkey::tapEvent(const Scan& scan) {
    const Vec2 p = pointNear(scan);
    return format("tap %.1f %.1f", p.x, p.y);
}

// Mostly straight swipes, as a list or a page is scrolled; sometimes anywhere.
std::string Monkey::dragEvent(const Scan& scan) {
    const Vec2 from = chance(0.5) ? pointNear(scan) : randomPoint();
    Vec2 to = from;
    // 0 changes only y, 1 only x, 2 both. The end is not held to the visible area, so a swipe may
    // run off the screen.
    const int direction = between(0, 2);
    if (direction != 1) to.y += static_cast<float>(betweenReal(-600, 600));
    if (direction != 0) to.x += static_cast<float>(betweenReal(-600, 600));
    return format("drag %.1f %.1f %.1f %.1f %.2f", from.x, from.y, to.x, to.y, betweenReal(0.05, 0.8));
}

// One finger goes down, a second may join, each moves a few times and lifts.
std::string Monkey::fingerEvent(const Scan& scan) {
    // At most two fingers are down at once. The second joins in 15% of the calls made while one is
    // down.
    const bool add = fingers_.empty() || (fingers_.size() < 2 && chance(0.15));
    if (add) {
        int id = between(1, Harness::kFingers);
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
            id = id % Harness::kFingers + 1;
        const Vec2 at = chance(0.7) ? pointNear(scan) : randomPoint();
        fingers_.push_back({id, at, between(0, 12)});
        return format("touch-down %.1f %.1f %d", at.x, at.y, id);
    }
    const size_t i = static_cast<size_t>(between(0, static_cast<int>(fingers_.size()) - 1));
    Finger& f = fingers_[i];
    // With movesLeft at 2 the finger moves twice and lifts on its third turn; at 0 it lifts on its
    // first.
    if (f.movesLeft-- <= 0) {
        // Built before the erase, after which f no longer refers to this finger.
        std::string line = format("touch-up %.1f %.1f %d", f.at.x, f.at.y, f.id);
        fingers_.erase(fingers_.begin() + static_cast<long>(i));
        return line;
    }
    f.at.x += static_cast<float>(betweenReal(-120, 120));
    f.at.y += static_cast<float>(betweenReal(-120, 120));
    return format("touch-move %.1f %.1f %d", f.at.x, f.at.y, f.id);
}

std::string Monkey::holdKeyEvent() {
    const auto& names = Harness::keyNames();
    const std::string name = names[static_cast<size_t>(between(0, static_cast<int>(names.size()) - 1))];
    // A key already held gets a plain key line and no second entry, so each name has at most one
    // release pending.
    if (std::any_of(heldKeys_.begin(), heldKeys_.end(), [&](const HeldKey& k) { return k.name == name; }))
        return "key " + name;
    // nextEvent() sends the release 1 to 8 events later, so other events can fall while the key is
    // down.
    heldKeys_.push_back({name, event_ + between(1, 8)});
    return "key-down " + name;
}

std::string Monkey::typeEvent() { return "type " + quote(randomText()); }

// Names, Indonesian and Arabic words, emoji, odd characters, random letters, and now and
// then a long run of them.
std::string Monkey::randomText() {
    auto pickFrom = [this](const auto& list) {
        return std::string(list[static_cast<size_t>(between(0, static_cast<int>(std::size(list)) - 1))]);
    };
    auto randomLetters = [this](int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            // The count is in code points, not bytes, and each one draws its own range: 400
            // letters can take up to 1600 bytes and mix scripts.
            const auto& r = kRanges[static_cast<size_t>(between(0, static_cast<int>(std::size(kRanges)) - 1))];
            appendUtf8(out, static_cast<uint32_t>(between(static_cast<int>(r[0]), static_cast<int>(r[1]))));
        }
        return out;
    };
    std::string text;
    // Pieces are joined without a space. kWords has an empty entry, so the whole text can come out
    // empty.
    for (int pieces = between(1, 3); pieces > 0; --pieces) {
        switch (between(0, 6)) {
        case 0: text += pickFrom(kWords); break;
        case 1: text += std::to_string(between(0, 99999)); break;
        case 2: text += pickFrom(kArabic); break;
        case 3: text += pickFrom(kEmoji); break;
        case 4: text += pickFrom(kOdd); break;
        case 5: text += randomLetters(between(1, 8)); break;
        default: text += chance(0.3) ? randomLetters(between(80, 400)) : pickFrom(kWords); break;
        }
    }
    return text;
}

std::string Monkey::resizeEvent() {
    // 64 is the smallest side Harness::resize() accepts, so the free sizes begin there.
    if (chance(0.2)) return format("resize %d %d", between(64, 1600), between(64, 1600));
    const auto& size = kSizes[static_cast<size_t>(between(0, static_cast<int>(std::size(kSizes)) - 1))];
    return format("resize %d %d", size[0], size[1]);
}

// Mostly a frame or a few; sometimes long enough for an animation to finish.
std::string Monkey::waitEvent() {
    // Six digits keep the frame length close: 1/60 is written as 0.0166667, where two decimals
    // would make it 0.02.
    if (chance(0.8)) return format("wait %.6g", between(1, 3) / 60.0);
    return format("wait %.2f", betweenReal(0.5, 3.0));
}

// The device put down for a couple of minutes: whatever runs on a clock (a game, a timed
// question) gets to its end.
// A child who puts the device down: mostly for a couple of minutes (a game on a clock runs out),
// now and then for over half an hour (an exam's time runs out).
std::string Monkey::idleEvent() {
    return format("wait %.1f", chance(0.15) ? betweenReal(1850, 2000) : betweenReal(95, 150));
}

// --- carrying out and checking ---

std::string Monkey::send(const std::string& line) {
    // Written and flushed before the line runs, so after a crash or a hang the replay already ends
    // with the event that was being carried out.
    if (replay_.is_open()) {
        replay_ << line << '\n';
        replay_.flush();
    }
    {
        std::lock_guard lock(mutex_);
        currentLine_ = line;
    }
    // Runs without the mutex, which is held only for the short assignments around it; otherwise
    // the watchdog could not get it to notice a hang.
    const ScenarioOutcome outcome = runner_.run(line);
    {
        std::lock_guard lock(mutex_);
        lastProgress_ = std::chrono::steady_clock::now();
    }
    return outcome.ok ? "" : outcome.message;
}

std::string Monkey::faultLine(const std::string& what) const {
    const std::string replay = options_.replayPath.empty() ? "no replay written" : "replay: " + options_.replayPath;
    return "monkey: " + what + " (seed " + std::to_string(options_.seed) + ", event " + std::to_string(event_) +
           " of this start; " + replay + ")";
}

std::string Monkey::checkFaults(const std::string& refused, const Scan& after) {
    // warningsSeen_ is the count from the start of the run, and so also the index of the first
    // warning since then.
    if (Log::warningCount() > warningsSeen_) {
        const auto warnings = Log::warnings();
        return faultLine("a warning was logged: " + warnings[std::min(warningsSeen_, warnings.size() - 1)]);
    }
    if (!harness_.failure().empty()) return faultLine(harness_.failure());
    if (!refused.empty()) return faultLine("the runner refused its own line: " + refused);

    const void* scene = Director::instance().getRunningScene();
    // The scene is compared by address only and not read through lastScene_, which may point to
    // one that is gone. The quiet count also grows where nothing is enabled, but is reported only
    // when something is.
    if (scene != lastScene_ || (fingers_.empty() && after.signature != lastSignature_)) {
        quietEvents_ = 0;
    } else if (++quietEvents_ >= options_.stuckEvents && after.enabledButtons) {
        return faultLine("stuck on " + harness_.sceneClass() + ": no reaction to " + std::to_string(quietEvents_) +
                         " events in a row while enabled buttons are shown");
    }
    lastScene_ = scene;
    // Only a picture at rest counts: a button held down by a finger looks pressed, which is
    // no reaction to anything.
    if (fingers_.empty()) lastSignature_ = after.signature;
    return "";
}

// Without a path, or when the file cannot be opened, the run goes on with no replay, and later
// writes check is_open() first.
void Monkey::writeHeader() {
    if (options_.replayPath.empty()) return;
    replay_.open(options_.replayPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!replay_) {
        std::fprintf(stderr, "monkey: cannot write the replay %s\n", options_.replayPath.c_str());
        return;
    }
    replay_ << "# Monkey events, seed " << options_.seed << ", start " << options_.segment + 1
            << " of the game on a fresh device.\n";
    if (!options_.replayCommand.empty()) replay_ << "# Replay: " << options_.replayCommand << '\n';
    replay_.flush();
}

// Where the run left the game, as expectations: the replay fails at the first of them that
// its own run does not meet, so a replay that went elsewhere says so even when no screen
// change showed it.
void Monkey::writeEnding() {
    if (!replay_.is_open()) return;
    replay_ << "# Where the run left the game: its screen and every stored key.\n";
    replay_ << "expect-scene " << harness_.sceneClass() << '\n';
    auto& store = harness_.store();
    for (const std::string& key : store.keys()) {
        // Entries of datedKeys are prefixes. Such values change with the day, so they become a
        // remark instead of an expectation that a replay on another day would miss.
        const bool dated = std::any_of(options_.datedKeys.begin(), options_.datedKeys.end(),
                                       [&key](const std::string& start) { return key.starts_with(start); });
        const auto value = store.rawText(key);
        if (dated) {
            replay_ << "# " << key << " holds the day it was written\n";
        } else if (value) {
            replay_ << "expect-store " << quote(key) << ' ' << quote(*value) << '\n';
        }
    }
    replay_.flush();
}

// Time and flag are set before the thread exists, so they need no lock here. run() calls this
// after boot, so the time spent booting does not count against hangSeconds.
void Monkey::startWatchdog() {
    lastProgress_ = std::chrono::steady_clock::now();
    stop_ = false;
    watchdog_ = std::thread([this] {
        const auto limit = std::chrono::duration<double>(options_.hangSeconds);
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // Wakes every 200 ms, or at once when notified, and gives up the mutex meanwhile so
            // send() can take it. An early wake does no harm, as flag and time are looked at
            // again.
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            if (stop_ || std::chrono::steady_clock::now() - lastProgress_ < limit) continue;
            // The frame thread is stuck: say so and leave from here, it will not.
            const std::string line = faultLine("hang: \"" + currentLine_ + "\" did not finish within " +
                                               format("%g", options_.hangSeconds) + " s of real time");
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
            // Skips destructors and exit handlers, which could wait for the stuck thread. The
            // replay loses no event by it, as send() flushes each line.
            _exit(kFaultStatus);
        }
    });
}

void Monkey::stopWatchdog() {
    if (!watchdog_.joinable()) return;
    {
        // The lock is given up before join(), because the watchdog needs the mutex to wake and see
        // stop_.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

MonkeyReport Monkey::run() {
    MonkeyReport report;
    writeHeader();
    warningsSeen_ = Log::warningCount();  // what boot logs counts too
    if (!harness_.boot()) {
        report.end = MonkeyReport::End::Fault;
        report.fault = faultLine("the game could not start");
        return report;
    }
    Director::instance().setDrawingEnabled(false);
    // The starting point: it feeds the first choice, and the first event is judged against its
    // signature and this scene.
    Scan current = scan();
    lastScene_ = Director::instance().getRunningScene();
    lastSignature_ = current.signature;
    startWatchdog();
    std::string screen = harness_.sceneClass();
    for (event_ = 0; event_ < options_.events;) {
        // Counted under the screen the event is chosen on, before it may lead elsewhere.
        ++report.visited[screen];
        const std::string refused = send(nextEvent(current));
        // Raised before the checks, so a fault names a count that includes the event just sent.
        report.eventsSent = ++event_;
        // The replay checks it goes where the monkey went, so a replay that drifts says so.
        if (std::string now = harness_.sceneClass(); now != screen) {
            screen = std::move(now);
            if (replay_.is_open()) replay_ << "expect-scene " << screen << '\n';
        }
        // One scan serves twice: it checks this event and feeds the choice of the next.
        current = scan();
        report.fault = checkFaults(refused, current);
        if (!report.fault.empty()) {
            report.end = MonkeyReport::End::Fault;
            break;
        }
        // Asked after the fault check, so an event that both causes a fault and ends the game is
        // reported as a fault.
        if (harness_.hasEnded()) {
            if (replay_.is_open()) replay_ << "expect-end\n" << std::flush;
            report.end = MonkeyReport::End::GameEnded;
            break;
        }
    }
    stopWatchdog();
    // Both early exits set another end, so the closing expectations are written only when every
    // event was sent.
    if (report.end == MonkeyReport::End::Finished) writeEnding();
    Director::instance().setDrawingEnabled(true);
    return report;
}

}  // namespace engine::testing
