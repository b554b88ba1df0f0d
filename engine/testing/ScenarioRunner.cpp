#include "engine/testing/ScenarioRunner.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace engine::testing {
namespace {

bool toNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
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
        std::printf("%s at=%.0f,%.0f\n", line.c_str(), node.centre.x, node.centre.y);
    }
    std::fflush(stdout);
}

}  // namespace

ScenarioOutcome ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    struct stat info {};
    // A folder opens as a stream but reads as an empty scenario that would pass.
    if (!in || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return {false, "cannot read the scenario " + path, false};
    std::stringstream text;
    text << in.rdbuf();
    return run(text.str());
}

ScenarioOutcome ScenarioRunner::run(const std::string& text) {
    ScenarioParseResult parsed = parseScenario(text);
    if (!parsed.ok()) return {false, parsed.error, false};
    const auto& commands = parsed.commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        const ScenarioCommand& command = commands[i];
        bool quit = false;
        std::string problem = execute(command, quit);
        if (problem.empty() && !harness_.failure().empty()) problem = harness_.failure();
        if (!problem.empty()) {
            return {false, "line " + std::to_string(command.line) + ": " + problem + ": " + command.source, false};
        }
        if (quit) return {true, "", true};
        // The player left the app: only an expectation of that may follow.
        const bool more = i + 1 < commands.size();
        if (more && harness_.hasEnded() && commands[i + 1].verb != "expect-end") {
            const ScenarioCommand& next = commands[i + 1];
            return {false,
                    "line " + std::to_string(next.line) + ": the game has ended, so this line cannot run: " +
                        next.source,
                    false};
        }
        if (harness_.hasEnded() && command.verb == "expect-end") break;
    }
    return {true, "", false};
}

std::string ScenarioRunner::execute(const ScenarioCommand& c, bool& quit) {
    const auto& a = c.args;
    const std::string& verb = c.verb;
    if (verb == "set-store") return setStore(a[0], a[1], a[2]);
    if (verb == "quit") {
        quit = true;
        return "";
    }
    if (verb == "expect-store") return expectStore(a[0], a[1]);
    if (!harness_.boot()) return "the game could not start";

    if (verb == "wait") {
        double seconds = 0;
        if (!toNumber(a[0], seconds) || seconds < 0 || seconds > kLongestWait)
            return "wait needs a number of seconds from 0 to 86400 (a day)";
        harness_.wait(seconds);
        return "";
    }
    if (verb == "tap") {
        double x = 0, y = 0;
        if (!toNumber(a[0], x) || !toNumber(a[1], y)) return "tap needs two numbers";
        harness_.tap({static_cast<float>(x), static_cast<float>(y)});
        return "";
    }
    if (verb == "drag") {
        double v[5];
        for (int i = 0; i < 5; ++i) {
            if (!toNumber(a[i], v[i])) return "drag needs X1 Y1 X2 Y2 SECONDS";
        }
        if (v[4] < 0 || v[4] > kLongestWait) return "a drag lasts from 0 to 86400 seconds (a day)";
        harness_.drag({static_cast<float>(v[0]), static_cast<float>(v[1])},
                      {static_cast<float>(v[2]), static_cast<float>(v[3])}, v[4]);
        return "";
    }
    if (verb == "wheel") {
        double v[4];
        for (int i = 0; i < 4; ++i) {
            if (!toNumber(a[i], v[i])) return "wheel needs X Y and the notches turned across and up";
        }
        constexpr double kMostNotches = 1000;  // more than any wheel turns in one event
        if (std::abs(v[2]) > kMostNotches || std::abs(v[3]) > kMostNotches)
            return "a wheel turns at most 1000 notches at once";
        harness_.wheel({static_cast<float>(v[0]), static_cast<float>(v[1])},
                       {static_cast<float>(v[2]), static_cast<float>(v[3])});
        return "";
    }
    if (verb == "expect-fullscreen") {
        if (a[0] != "on" && a[0] != "off") return "expect-fullscreen takes on or off";
        const bool full = Director::instance().isFullscreen();
        if (full != (a[0] == "on")) return std::string("the window is ") + (full ? "fullscreen" : "not fullscreen");
        return "";
    }
    if (verb == "draw-every-frame") {
        if (a[0] != "on" && a[0] != "off") return "draw-every-frame takes on or off";
        Director::instance().setSkipUnchangedFrames(a[0] == "off");
        return "";
    }
    if (verb == "tap-node") {
        if (a[0].empty()) return "tap-node needs a node name or picture file";
        Node* node = harness_.findNode(a[0]);
        if (!node) return "no visible node is named or shows the picture " + quoted(a[0]);
        harness_.tap(harness_.screenCentreOf(*node));
        return "";
    }
    if (verb == "tap-text") {
        Label* label = harness_.findLabel(a[0]);
        if (!label) return "no visible label shows " + quoted(a[0]) + " (" + shownTexts(harness_) + ")";
        harness_.tap(harness_.screenCentreOf(*harness_.tapTargetFor(label)));
        return "";
    }
    if (verb == "key" || verb == "key-down" || verb == "key-up") {
        const bool known = verb == "key" ? harness_.key(a[0]) : verb == "key-down" ? harness_.keyDown(a[0])
                                                                                   : harness_.keyUp(a[0]);
        if (!known) return "unknown key " + quoted(a[0]) + " (" + keyList() + ")";
        return "";
    }
    if (verb == "touch-down" || verb == "touch-move" || verb == "touch-up") {
        double x = 0, y = 0;
        if (!toNumber(a[0], x) || !toNumber(a[1], y)) return verb + " needs two numbers and maybe a finger";
        long finger = 1;
        if (a.size() > 2 && (!toInt(a[2], finger) || finger < 1 || finger > Harness::kFingers))
            return "a finger is a number from 1 to " + std::to_string(Harness::kFingers);
        const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
        const int f = static_cast<int>(finger);
        const bool done = verb == "touch-down" ? harness_.fingerDown(f, at)
                          : verb == "touch-move" ? harness_.fingerMove(f, at)
                                                 : harness_.fingerUp(f, at);
        if (!done) return "finger " + std::to_string(f) + " is not down";
        return "";
    }
    if (verb == "type") {
        harness_.type(a[0]);
        return "";
    }
    if (verb == "shot") {
        if (!harness_.shot(a[0])) return "the screenshot could not be written to " + a[0];
        return "";
    }
    if (verb == "expect-scene") {
        std::string running = harness_.sceneClass();
        if (running != a[0]) return "the running screen is " + quoted(running) + ", not " + quoted(a[0]);
        return "";
    }
    if (verb == "expect-text") {
        if (!harness_.hasText(a[0])) return "no visible label shows " + quoted(a[0]) + " (" + shownTexts(harness_) + ")";
        return "";
    }
    if (verb == "expect-no-text") {
        if (harness_.hasText(a[0])) return "a visible label shows " + quoted(a[0]);
        return "";
    }
    if (verb == "expect-log") {
        if (!Log::contains(a[0])) return "no log line contains " + quoted(a[0]);
        return "";
    }
    if (verb == "expect-sound") {
        for (const auto& record : Audio::instance().records()) {
            if (record.file == a[0]) return "";
        }
        return "the sound " + quoted(a[0]) + " was not played";
    }
    if (verb == "expect-end") {
        if (!harness_.hasEnded()) return "the game has not ended";
        return "";
    }
    if (verb == "resize") {
        long w = 0, h = 0;
        const auto fits = [](long v) { return v >= 64 && v <= kLargestFrame; };
        if (!toInt(a[0], w) || !toInt(a[1], h) || !fits(w) || !fits(h) ||
            !harness_.resize(static_cast<int>(w), static_cast<int>(h))) {
            return "resize needs a width and height from 64 pixels to what the renderer can draw";
        }
        return "";
    }
    if (verb == "wait-network") {
        // The peer is real, so this waits in real time; frames go on meanwhile, as they would.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (HttpClient::instance().pendingRequests() > 0) {
            if (std::chrono::steady_clock::now() > until) return "HTTP requests still unanswered after 60 s";
            harness_.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        harness_.frame();  // the handlers of the last answers
        return "";
    }
    if (verb == "print-stats") {
        printStats(harness_);
        return "";
    }
    if (verb == "print-nodes") {
        printNodes(harness_);
        return "";
    }
    if (verb == "host-callback") {
        if (!hostCallback_) return "this program fires no host callbacks";
        return hostCallback_(a[0], a.size() > 1 ? a[1] : "");
    }
    if (verb == "background") {
        harness_.background();
        return "";
    }
    if (verb == "foreground") {
        harness_.foreground();
        return "";
    }
    return "unknown command " + quoted(verb);
}

std::string ScenarioRunner::expectStore(const std::string& key, const std::string& value) {
    auto stored = harness_.store().rawText(key);
    if (!stored) return "the store holds nothing under " + quoted(key);
    if (*stored != value) return "the store holds " + quoted(*stored) + " under " + quoted(key);
    return "";
}

std::string ScenarioRunner::setStore(const std::string& key, const std::string& type, const std::string& value) {
    auto& store = harness_.store();
    bool written = false;
    if (type == "bool") {
        if (value != "true" && value != "false" && value != "1" && value != "0") return "a bool is true or false";
        written = store.setBool(key, value == "true" || value == "1");
    } else if (type == "int") {
        long number = 0;
        if (!toInt(value, number) || number < INT32_MIN || number > INT32_MAX) return "an int is a whole number";
        written = store.setInt(key, static_cast<int>(number));
    } else if (type == "text") {
        written = store.setText(key, value);
    } else {
        return "the type is bool, int or text";
    }
    return written ? "" : "the store could not be written";
}

}  // namespace engine::testing
