#include "engine/testing/Scenario.h"

#include <map>
#include <sstream>
#include <string_view>

namespace engine::testing {
namespace {

struct Arity {
    size_t min, max;
};

// Every command the runner knows and how many arguments it takes.
const std::map<std::string, Arity>& commandTable() {
    static const std::map<std::string, Arity> table = {
        {"wait", {1, 1}},        {"tap", {2, 2}},          {"tap-node", {1, 1}},
        {"tap-text", {1, 1}},    {"drag", {5, 5}},         {"key", {1, 1}},
        {"type", {1, 1}},        {"shot", {1, 1}},         {"expect-scene", {1, 1}},
        {"expect-text", {1, 1}}, {"expect-no-text", {1, 1}}, {"expect-log", {1, 1}},
        {"expect-store", {2, 2}}, {"set-store", {3, 3}},   {"expect-end", {0, 0}},
        {"quit", {0, 0}},        {"expect-sound", {1, 1}}, {"resize", {2, 2}},
        {"background", {0, 0}},  {"foreground", {0, 0}},  {"key-down", {1, 1}},
        {"key-up", {1, 1}},      {"touch-down", {2, 3}},   {"touch-move", {2, 3}},
        {"touch-up", {2, 3}},    {"print-stats", {0, 0}}, {"host-callback", {1, 2}},
        {"wait-network", {0, 0}}, {"wheel", {4, 4}},
        {"expect-fullscreen", {1, 1}}, {"draw-every-frame", {1, 1}},
        {"print-nodes", {0, 0}},
    };
    return table;
}

}  // namespace

std::optional<std::vector<std::string>> splitScenarioLine(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') { closed = true; break; }
                if (c == '\\') {
                    if (i >= n) break;
                    char e = line[i++];
                    if (e == 'n') word += '\n';
                    else if (e == '"') word += '"';
                    else if (e == '\\') word += '\\';
                    else { error = std::string("unknown escape \\") + e; return std::nullopt; }
                } else {
                    word += c;
                }
            }
            if (!closed) { error = "unterminated quote"; return std::nullopt; }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// The line as a message can show it: a NUL byte would cut the message short.
std::string shown(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\0') out += "\\0";
        else out += c;
    }
    return out;
}

}  // namespace

ScenarioParseResult parseScenario(const std::string& text) {
    ScenarioParseResult result;
    // Editors that save UTF-8 with a byte-order mark put it before the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(number) + ": " + why + ": " + shown(line);
        };
        if (line.find('\0') != std::string::npos) { fail("a NUL byte (shown as \\0) is not allowed"); return result; }
        auto words = splitScenarioLine(line, error);
        if (!words) { fail(error); return result; }
        if (words->empty()) continue;
        ScenarioCommand cmd;
        cmd.line = number;
        cmd.verb = words->front();
        cmd.args.assign(words->begin() + 1, words->end());
        cmd.source = line;
        auto it = commandTable().find(cmd.verb);
        if (it == commandTable().end()) { fail("unknown command \"" + cmd.verb + "\""); return result; }
        if (cmd.args.size() < it->second.min || cmd.args.size() > it->second.max) {
            fail("\"" + cmd.verb + "\" takes " + std::to_string(it->second.min) +
                 (it->second.max != it->second.min ? " to " + std::to_string(it->second.max) : "") +
                 " argument(s), got " + std::to_string(cmd.args.size()));
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace engine::testing
