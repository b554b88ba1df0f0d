/*
 * Turns scenario words into actions on the harness and other engine parts, and into checks of what
 * they report. findScenarioVerb() hands out a row of kVerbs, and the runner calls that row's
 * function with a VerbContext and the line's arguments. An empty string means the line held; other
 * text is the reason it failed. The functions index their arguments without a count check of their
 * own, so a row's lower bound must cover each index read unconditionally. Rows that do not need
 * the game can run before it is booted, so a scenario can fill the store first.
 */
#include "engine/testing/ScenarioVerbs.h"

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHooks.h"

namespace engine::testing {
namespace {

using Args = std::vector<std::string>;

bool toNumber(const std::string& text, double& out) {
    // On empty text strtod stops at the final '\0' at once, which the end check below would take
    // for a parsed number.
    if (text.empty()) return false;
    // strtod sets errno for a value out of range but does not clear it on success, so an old error
    // would refuse a good number. "1e999" is refused through errno, "12px" because end stops at
    // the p.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // inf and nan parse, but no wait, point or duration can be made of them.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool toInt(const std::string& text, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten and not an octal eight; "3.5" fails because end stops at
    // the point.
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Longer than any scenario means; a huge wait would run frames for ever.
constexpr double kLongestWait = 24 * 60 * 60;
// The largest frame the command line takes.
constexpr long kLargestFrame = 16384;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string keyList() {
    std::string list;
    // "a" stands for the whole range and the other one-character names are passed over: a, b,
    // enter would come out as "a to z, enter".
    for (const auto& name : Harness::keyNames()) {
        if (name.size() == 1 && name != "a") continue;  // letters are shown as a range
        if (!list.empty()) list += ", ";
        list += name == "a" ? "a to z" : name;
    }
    return list;
}

std::string shownTexts(const Harness& harness) {
    std::string list;
    for (const auto& text : harness.visibleTexts()) {
        if (!list.empty()) list += ", ";
        list += quoted(text);
        // The length is tested after a text is added, so the list can pass 400 bytes by one whole
        // text, yet a crowded screen does not flood the message.
        if (list.size() > 400) {
            list += ", ...";
            break;
        }
    }
    return list.empty() ? "no text is shown" : "shown: " + list;
}

// One line a measuring parent can parse: how far the run got, what it cost so far, and the
// window it draws in (the frame, the part of it the design covers, fullscreen or not).
void printStats(const Harness& harness) {
    auto& director = Director::instance();
    const Renderer& renderer = director.renderer();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const Size frame = director.getFrameSize();
    const PixelRect v = renderer.viewport();
    std::printf("stats scene=%s frames=%u drawn=%u draw-calls=%zu text-textures=%zu pictures=%zu peak-rss-kb=%ld "
                "frame=%dx%d viewport=%d,%d,%dx%d fullscreen=%d\n",
                harness.sceneClass().c_str(), director.frameCount(), director.framesDrawn(), renderer.drawCallsThisFrame(),
                renderer.textTexturesThisFrame(), Texture::filesDecoded(), usage.ru_maxrss,
                static_cast<int>(frame.width), static_cast<int>(frame.height), v.x, v.y, v.w, v.h,
                director.isFullscreen() ? 1 : 0);
    // The parent may be timing the moment this line arrives.
    std::fflush(stdout);
}

// One line a node, front to back, for each node tap-node can find: its name and picture
// (either may be missing) and its centre, in the scenario's top-left design units. Where two
// nodes share a name or picture, tap-node takes the first listed.
void printNodes(const Harness& harness) {
    for (const Harness::NodeEntry& node : harness.visibleNodes()) {
        std::string line = "node";
        if (!node.name.empty()) line += " name=" + quoted(node.name);
        if (!node.picture.empty()) line += " picture=" + quoted(node.picture);
        // The centre is rounded to whole design units: 12.6, 40.2 is printed as at=13,40.
        std::printf("%s at=%.0f,%.0f\n", line.c_str(), node.centre.x, node.centre.y);
    }
    std::fflush(stdout);
}


// --- the verbs, in the order of the table below ---

std::string waitFor(VerbContext& c, const Args& a) {
    double seconds = 0;
    // toNumber() runs first, so the range tests see only a value that parsed. 86400 itself is
    // allowed, 86400.5 is not.
    if (!toNumber(a[0], seconds) || seconds < 0 || seconds > kLongestWait)
        return "wait needs a number of seconds from 0 to 86400 (a day)";
    c.harness.wait(seconds);
    return "";
}

std::string tap(VerbContext& c, const Args& a) {
    double x = 0, y = 0;
    if (!toNumber(a[0], x) || !toNumber(a[1], y)) return "tap needs two numbers";
    c.harness.tap({static_cast<float>(x), static_cast<float>(y)});
    return "";
}

std::string tapNode(VerbContext& c, const Args& a) {
    if (a[0].empty()) return "tap-node needs a node name or picture file";
    Node* node = c.harness.findNode(a[0]);
    if (!node) return "no visible node is named or shows the picture " + quoted(a[0]);
    c.harness.tap(c.harness.screenCentreOf(*node));
    return "";
}

std::string tapText(VerbContext& c, const Args& a) {
    Label* label = c.harness.findLabel(a[0]);
    if (!label) return "no visible label shows " + quoted(a[0]) + " (" + shownTexts(c.harness) + ")";
    // The tap goes to the centre of the node that tapTargetFor() picks for the label, which need
    // not be the label's own centre.
    c.harness.tap(c.harness.screenCentreOf(*c.harness.tapTargetFor(label)));
    return "";
}

std::string drag(VerbContext& c, const Args& a) {
    double v[5];
    for (int i = 0; i < 5; ++i) {
        if (!toNumber(a[i], v[i])) return "drag needs X1 Y1 X2 Y2 SECONDS";
    }
    if (v[4] < 0 || v[4] > kLongestWait) return "a drag lasts from 0 to 86400 seconds (a day)";
    c.harness.drag({static_cast<float>(v[0]), static_cast<float>(v[1])},
                   {static_cast<float>(v[2]), static_cast<float>(v[3])}, v[4]);
    return "";
}

std::string wheel(VerbContext& c, const Args& a) {
    double v[4];
    for (int i = 0; i < 4; ++i) {
        if (!toNumber(a[i], v[i])) return "wheel needs X Y and the notches turned across and up";
    }
    constexpr double kMostNotches = 1000;  // more than any wheel turns in one event
    // The limit holds in both directions: -3 and 3 pass, -1001 is refused.
    if (std::abs(v[2]) > kMostNotches || std::abs(v[3]) > kMostNotches) return "a wheel turns at most 1000 notches at once";
    c.harness.wheel({static_cast<float>(v[0]), static_cast<float>(v[1])},
                    {static_cast<float>(v[2]), static_cast<float>(v[3])});
    return "";
}

// key, key-down and key-up: one of the harness's ways with a named key.
template <bool (Harness::*press)(const std::string&)>
std::string keyVerb(VerbContext& c, const Args& a) {
    // The method is a template argument, so each key row of the table gets a plain function of its
    // own, which the run pointer of ScenarioVerb can hold. A false result is reported as an
    // unknown name.
    if (!(c.harness.*press)(a[0])) return "unknown key " + quoted(a[0]) + " (" + keyList() + ")";
    return "";
}

// touch-down, touch-move and touch-up: one finger of the harness's.
template <bool (Harness::*touch)(int, Vec2)>
std::string fingerVerb(VerbContext& c, const Args& a) {
    double x = 0, y = 0;
    if (!toNumber(a[0], x) || !toNumber(a[1], y)) return "a touch needs two numbers and maybe a finger";
    // Without a third argument the touch belongs to finger 1. A given one is range-checked as a
    // long before it is narrowed to int.
    long finger = 1;
    if (a.size() > 2 && (!toInt(a[2], finger) || finger < 1 || finger > Harness::kFingers))
        return "a finger is a number from 1 to " + std::to_string(Harness::kFingers);
    const int f = static_cast<int>(finger);
    if (!(c.harness.*touch)(f, {static_cast<float>(x), static_cast<float>(y)}))
        return "finger " + std::to_string(f) + " is not down";
    return "";
}

std::string type(VerbContext& c, const Args& a) {
    c.harness.type(a[0]);
    return "";
}

std::string shot(VerbContext& c, const Args& a) {
    if (!c.harness.shot(a[0])) return "the screenshot could not be written to " + a[0];
    return "";
}

std::string resize(VerbContext& c, const Args& a) {
    long w = 0, h = 0;
    const auto fits = [](long v) { return v >= 64 && v <= kLargestFrame; };
    // The order matters: both sizes are parsed and held within 64 to 16384 before resize() sees
    // them, so the casts to int lose nothing. A height of 63 is refused without calling the
    // harness, while a size in range still fails if resize() returns false.
    if (!toInt(a[0], w) || !toInt(a[1], h) || !fits(w) || !fits(h) ||
        !c.harness.resize(static_cast<int>(w), static_cast<int>(h))) {
        return "resize needs a width and height from 64 pixels to what the renderer can draw";
    }
    return "";
}

std::string background(VerbContext& c, const Args&) {
    c.harness.background();
    return "";
}

std::string foreground(VerbContext& c, const Args&) {
    c.harness.foreground();
    return "";
}

std::string expectScene(VerbContext& c, const Args& a) {
    const std::string running = c.harness.sceneClass();
    if (running != a[0]) return "the running screen is " + quoted(running) + ", not " + quoted(a[0]);
    return "";
}

std::string expectText(VerbContext& c, const Args& a) {
    if (!c.harness.hasText(a[0])) return "no visible label shows " + quoted(a[0]) + " (" + shownTexts(c.harness) + ")";
    return "";
}

std::string expectNoText(VerbContext& c, const Args& a) {
    if (c.harness.hasText(a[0])) return "a visible label shows " + quoted(a[0]);
    return "";
}

std::string expectLog(VerbContext&, const Args& a) {
    if (!Log::contains(a[0])) return "no log line contains " + quoted(a[0]);
    return "";
}

std::string expectSound(VerbContext&, const Args& a) {
    // A record counts wherever it stands in the list, so this tells that the sound was played, not
    // when or how often. The file name has to match exactly.
    for (const auto& record : Audio::instance().records()) {
        if (record.file == a[0]) return "";
    }
    return "the sound " + quoted(a[0]) + " was not played";
}

std::string expectStore(VerbContext& c, const Args& a) {
    const auto stored = c.harness.store().rawText(a[0]);
    if (!stored) return "the store holds nothing under " + quoted(a[0]);
    // The raw text is compared character for character, with no type involved, so an expected "07"
    // does not match a stored "7".
    if (*stored != a[1]) return "the store holds " + quoted(*stored) + " under " + quoted(a[0]);
    return "";
}

std::string setStore(VerbContext& c, const Args& a) {
    const std::string &key = a[0], &type = a[1], &value = a[2];
    auto& store = c.harness.store();
    bool written = false;
    if (type == "bool") {
        // Other spellings, such as "yes", are refused here; without this test they would be stored
        // as false.
        if (value != "true" && value != "false" && value != "1" && value != "0") return "a bool is true or false";
        written = store.setBool(key, value == "true" || value == "1");
    } else if (type == "int") {
        long number = 0;
        // A 64-bit long holds 3000000000, which toInt() accepts, but the store takes an int, so
        // the range is checked before the cast.
        if (!toInt(value, number) || number < INT32_MIN || number > INT32_MAX) return "an int is a whole number";
        written = store.setInt(key, static_cast<int>(number));
    } else if (type == "text") {
        written = store.setText(key, value);
    } else {
        return "the type is bool, int or text";
    }
    return written ? "" : "the store could not be written";
}

std::string expectFullscreen(VerbContext&, const Args& a) {
    if (a[0] != "on" && a[0] != "off") return "expect-fullscreen takes on or off";
    const bool full = Director::instance().isFullscreen();
    // The argument is "on" or "off" by now, so comparing it with "on" gives the wanted state:
    // "off" wants false, and a fullscreen window then fails.
    if (full != (a[0] == "on")) return std::string("the window is ") + (full ? "fullscreen" : "not fullscreen");
    return "";
}

std::string expectEnd(VerbContext& c, const Args&) {
    if (!c.harness.hasEnded()) return "the game has not ended";
    return "";
}

std::string drawEveryFrame(VerbContext&, const Args& a) {
    if (a[0] != "on" && a[0] != "off") return "draw-every-frame takes on or off";
    // The director's switch has the opposite sense: "on" here means that unchanged frames are not
    // skipped.
    Director::instance().setSkipUnchangedFrames(a[0] == "off");
    return "";
}

std::string printStatsVerb(VerbContext& c, const Args&) {
    printStats(c.harness);
    return "";
}

std::string printNodesVerb(VerbContext& c, const Args&) {
    printNodes(c.harness);
    return "";
}

std::string hostCallback(VerbContext& c, const Args& a) {
    if (!c.hostCallback) return "this program fires no host callbacks";
    // The handler gets an empty string when the line gives no second argument. Its reply, empty or
    // a reason, becomes the verb's own result.
    return c.hostCallback(a[0], a.size() > 1 ? a[1] : "");
}

// Nothing to do for a hook that is not ready: a replay meets the same state its run met.
std::string testHook(VerbContext&, const Args& a) {
    const TestHook* hook = findTestHook(a[0]);
    if (!hook) {
        std::string names;
        // addTestHook() keeps the hooks sorted by name, so the list reads alphabetically whatever
        // the order of registration.
        for (const TestHook& h : testHooks()) names += (names.empty() ? "" : ", ") + h.name;
        return "no test hook is called " + quoted(a[0]) + " (there are: " + (names.empty() ? "none" : names) + ")";
    }
    if (hook->ready()) hook->run();
    return "";
}

std::string waitNetwork(VerbContext& c, const Args&) {
    // Where the answers arrive only once the caller has returned (a page), one frame at a
    // time; the caller keeps its own time limit.
    if (!c.mayBlock) {
        // The frame runs before the requests are counted, so one that is still open after it
        // brings the line back at the next step. If the last answer is in by the end of the third
        // step, the first two set again and the third does not.
        c.harness.frame();
        c.again = HttpClient::instance().pendingRequests() > 0;
        return "";
    }
    // The peer is real, so this waits in real time; frames go on meanwhile, as they would.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With nothing pending the loop is skipped and only the closing frame runs. The deadline is on
    // the steady clock, so a change of the system time neither shortens nor stretches it.
    while (HttpClient::instance().pendingRequests() > 0) {
        if (std::chrono::steady_clock::now() > until) return "HTTP requests still unanswered after 60 s";
        c.harness.frame();
        // The short sleep keeps the loop from using a whole processor core while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    c.harness.frame();  // the handlers of the last answers
    return "";
}

std::string quit(VerbContext& c, const Args&) {
    // Only sets a flag: the runner ends the run after this line, and a failure found in the
    // harness at the same step still comes first.
    c.quit = true;
    return "";
}

// name, arguments from and to, whether the game must run, what it does
constexpr ScenarioVerb kVerbs[] = {
    {"wait", 1, 1, true, waitFor},
    {"tap", 2, 2, true, tap},
    {"tap-node", 1, 1, true, tapNode},
    {"tap-text", 1, 1, true, tapText},
    {"drag", 5, 5, true, drag},
    {"wheel", 4, 4, true, wheel},
    {"key", 1, 1, true, keyVerb<&Harness::key>},
    {"key-down", 1, 1, true, keyVerb<&Harness::keyDown>},
    {"key-up", 1, 1, true, keyVerb<&Harness::keyUp>},
    {"touch-down", 2, 3, true, fingerVerb<&Harness::fingerDown>},
    {"touch-move", 2, 3, true, fingerVerb<&Harness::fingerMove>},
    {"touch-up", 2, 3, true, fingerVerb<&Harness::fingerUp>},
    {"type", 1, 1, true, type},
    {"shot", 1, 1, true, shot},
    {"resize", 2, 2, true, resize},
    {"background", 0, 0, true, background},
    {"foreground", 0, 0, true, foreground},
    {"expect-scene", 1, 1, true, expectScene},
    {"expect-text", 1, 1, true, expectText},
    {"expect-no-text", 1, 1, true, expectNoText},
    {"expect-log", 1, 1, true, expectLog},
    {"expect-sound", 1, 1, true, expectSound},
    {"expect-store", 2, 2, false, expectStore},
    {"set-store", 3, 3, false, setStore},
    {"expect-fullscreen", 1, 1, true, expectFullscreen},
    {"expect-end", 0, 0, true, expectEnd},
    {"draw-every-frame", 1, 1, true, drawEveryFrame},
    {"print-stats", 0, 0, true, printStatsVerb},
    {"print-nodes", 0, 0, true, printNodesVerb},
    {"host-callback", 1, 2, true, hostCallback},
    {"wait-network", 0, 0, true, waitNetwork},
    {"test-hook", 1, 1, true, testHook},
    {"quit", 0, 0, false, quit},
};

}  // namespace

// Compares whole names, case included, and gives null for an unknown one. The row lies in a static
// table, so the pointer stays good for the life of the program.
const ScenarioVerb* findScenarioVerb(std::string_view name) {
    for (const ScenarioVerb& verb : kVerbs)
        if (verb.name == name) return &verb;
    return nullptr;
}

}  // namespace engine::testing
