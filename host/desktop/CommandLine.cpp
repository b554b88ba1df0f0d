/*
 * Turns the program's arguments into a CommandLine and holds the texts it prints about itself.
 * parseCommandLine walks the arguments once from left to right, hands sizes and seeds to the two
 * parsers above it and stops at the first argument it cannot accept. Nothing here prints or exits:
 * a failure comes back as text in the result, so the caller has to look at the error before it
 * uses the options, and can pass that text to usageError.
 */
#include "host/desktop/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Like parseSeed, writes its output only after every check has passed, so a refused text leaves
// the caller's values as they were. For "768x1280" the x is at index 3: the first number must end
// exactly there and the second at the end of the text, so "768 x1280" and "768x1280px" are both
// refused.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    long pw = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    long ph = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0') return false;
    // The range covers overflow as well: strtol gives LONG_MAX or LONG_MIN for a number too big
    // for a long, and both fall outside it. It also keeps the casts to int lossless.
    if (pw < 64 || ph < 64 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

bool parseSeed(const std::string& text, uint32_t& seed) {
    // strtoull accepts a minus sign and wraps the value round, so a leading one is refused first.
    // An empty text would otherwise pass as seed 0, since nothing is read and end already points
    // at the terminator.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // 4294967295 is the largest seed taken. 4294967296 still fits an unsigned long long, so only
    // this comparison keeps the cast from turning it into 0.
    if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFull) return false;
    seed = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

// An option given twice keeps its last value. After an error, the options read up to that point
// stay filled in.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    auto& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it as
        // an option too. The word is taken whatever it looks like: "--data-dir --mute" names a
        // folder "--mute" and leaves the sound on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--log") o.log = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--size") {
            // There is no switch around this chain, so each break leaves the for loop and the
            // first error is the one reported.
            if (!value(v)) break;
            if (!parseSize(v, o.width, o.height)) { r.error = "--size takes WxH in pixels, got " + v; break; }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--profile") {
            if (!value(o.profile)) break;
            if (o.profile.empty() || o.profile.find_first_of("\r\n") != std::string::npos) {
                r.error = "--profile takes a child's name on one line";
                break;
            }
        } else if (a == "--assets") {
            if (!value(o.assetDir)) break;
            std::error_code ec;
            // With an error code the check answers false for a missing path instead of throwing,
            // so a missing folder and a plain file end in the same message.
            if (!std::filesystem::is_directory(o.assetDir, ec)) { r.error = "--assets takes a folder, got " + o.assetDir; break; }
        } else if (a == "--script") {
            if (!value(o.script)) break;
            // An empty name would start the game unscripted, and a folder reads as an empty scenario.
            std::error_code ec;
            if (o.script.empty()) { r.error = "--script takes a scenario file, got an empty name"; break; }
            if (std::filesystem::is_directory(o.script, ec)) { r.error = "--script takes a scenario file, got the folder " + o.script; break; }
        } else if (a == "--start-scene") {
            if (!value(o.startScene)) break;
        } else if (a == "--skip-splash") {
            o.skipSplash = true;
        } else if (a == "--monkey") {
            if (!value(v)) break;
            char* end = nullptr;
            errno = 0;
            const long n = std::strtol(v.c_str(), &end, 10);
            // errno catches a number beyond a long, and *end catches trailing text as in "50x".
            // Zero is refused because it is the value that stands for no random events.
            if (v.empty() || errno != 0 || *end != '\0' || n <= 0) {
                r.error = "--monkey takes a number of events above 0, got " + v;
                break;
            }
            o.monkeyEvents = n;
        } else if (a == "--monkey-out") {
            if (!value(o.monkeyOut)) break;
        } else if (a == "--monkey-visited") {
            if (!value(o.monkeyVisited)) break;
        } else if (a == "--seed") {
            if (!value(v)) break;
            uint32_t s = 0;
            if (!parseSeed(v, s)) { r.error = "--seed takes a whole number, got " + v; break; }
            // The assignment makes the optional hold a value, so "--seed 0" stays distinct from no
            // seed at all.
            o.seed = s;
        } else {
            r.error = "unknown option " + a;
            break;
        }
    }
    return r;
}

// The pieces join into one string literal, so the pointer stays valid for the whole run and must
// not be freed. The list is not derived from parseCommandLine: a new option has to be added in
// both.
const char* commandLineHelp() {
    return "usage: nurvelo [OPTION]...\n"
           "Nurvelo, a learning game on Islamic subjects for primary-school children.\n"
           "\n"
           "  --size WxH      the window's size in pixels (default: as the last run left it)\n"
           "  --fullscreen    start fullscreen\n"
           "  --data-dir DIR  where progress is kept (default: ~/.local/share/nurvelo)\n"
           "  --profile NAME  play as the child called NAME (a new profile when there is none)\n"
           "  --version       print the version and exit\n"
           "  --help          print this help and exit\n"
           "In the window, F11 or Alt+Enter toggles fullscreen and Escape goes back; the window's\n"
           "size and fullscreen state are remembered in the data folder (window.ini).\n"
           "\n"
           "Testing:\n"
           "  --headless      no window: offscreen drawing, silent audio, virtual clock\n"
           "                  (frames of 768x1280 by default, 8192 pixels a side at most)\n"
           "  --assets DIR    an asset tree read before the game's own pictures, sounds and\n"
           "                  questions\n"
           "  --seed N        seed of the random generator\n"
           "  --script FILE   run a scenario; exit 0 when every expectation held, 1 otherwise;\n"
           "                  without --data-dir it plays on a fresh data folder\n"
           "  --skip-splash   start on the main menu\n"
           "  --start-scene NAME  open the screen of class NAME (KirimSoal, say) where the main\n"
           "                  menu would open\n"
           "  --monkey N      headless: send N random events (taps, drags, keys, typing, resizes,\n"
           "                  background) and fail on a crash, hang, error or stuck screen\n"
           "  --monkey-out F  where the monkey writes the events as a replay scenario\n"
           "  --monkey-visited F  list the screens required and reached in F instead of\n"
           "                  requiring them all (several seeds are then judged together)\n"
           "  --log           echo the debug log to stderr\n"
           "  --mute          no sound (what is played is still recorded)\n"
           "Exit status: 0 done, 1 a failed scenario or run, 2 a usage error.\n";
}

std::string usageError(const std::string& error) {
    return "nurvelo: " + error + "\nTry 'nurvelo --help' for the options.\n";
}

const char* programVersion() { return NURVELO_VERSION_NAME; }
