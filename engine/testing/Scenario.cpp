/*
 * Turns the text of a scenario into a list of commands, checked for form but not carried out.
 * parseScenario takes the text line by line, has splitScenarioLine cut each into words, and looks
 * up the first word to check the number of arguments. The first bad line ends the parse with
 * `error` set, while the commands before it stay in the result, so callers need to look at `error`
 * first.
 */
#include "engine/testing/Scenario.h"

#include <sstream>
#include <string_view>

#include "engine/testing/ScenarioVerbs.h"

namespace engine::testing {

// Returns an empty list for a blank or comment line, and nullopt with `error` set for a malformed
// one. For example, tap "a b" # x gives the two words tap and a b. Carriage returns count as
// blanks, so files with Windows line ends parse alike.
std::optional<std::vector<std::string>> splitScenarioLine(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A # opens a comment only where a word would start; a#b is one ordinary word.
        if (i >= n || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') { closed = true; break; }
                if (c == '\\') {
                    // A backslash that ends the line leaves `closed` false, so it is reported as
                    // an unterminated quote.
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
        // Pushed even when empty, so "" passes an empty argument.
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
        // Counts blank and comment lines too, so the number in an error matches the one an editor
        // shows.
        ++number;
        std::string error;
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(number) + ": " + why + ": " + shown(line);
        };
        if (line.find('\0') != std::string::npos) { fail("a NUL byte (shown as \\0) is not allowed"); return result; }
        auto words = splitScenarioLine(line, error);
        if (!words) { fail(error); return result; }
        // Also guards front() below, which needs at least one word.
        if (words->empty()) continue;
        ScenarioCommand cmd;
        cmd.line = number;
        cmd.verb = words->front();
        cmd.args.assign(words->begin() + 1, words->end());
        // Keeps the line as written, with its quotes, escapes and any comment.
        cmd.source = line;
        const ScenarioVerb* verb = findScenarioVerb(cmd.verb);
        if (!verb) { fail("unknown command \"" + cmd.verb + "\""); return result; }
        // With limits 1 and 2, three arguments give: takes 1 to 2 argument(s), got 3. Equal limits
        // print a single number.
        if (cmd.args.size() < verb->minArgs || cmd.args.size() > verb->maxArgs) {
            fail("\"" + cmd.verb + "\" takes " + std::to_string(verb->minArgs) +
                 (verb->maxArgs != verb->minArgs ? " to " + std::to_string(verb->maxArgs) : "") +
                 " argument(s), got " + std::to_string(cmd.args.size()));
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace engine::testing
