#pragma once
// A scenario: one command a line, '#' starts a comment. Quoted arguments take \n for a line
// break and \" for a quote. Parsing only splits and checks arity; the runner gives meaning.
#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

struct ScenarioCommand {
    int line = 0;               // 1-based line in the file
    std::string verb;           // "tap", "expect-text", ...
    std::vector<std::string> args;
    std::string source;         // the line as written, for messages
};

struct ScenarioParseResult {
    std::vector<ScenarioCommand> commands;
    std::string error;  // empty when the whole text parsed
    bool ok() const { return error.empty(); }
};

ScenarioParseResult parseScenario(const std::string& text);
// Splits one line into words; quoted words keep their spaces. Returns nullopt and sets
// `error` for an unterminated quote or a bad escape.
std::optional<std::vector<std::string>> splitScenarioLine(const std::string& line, std::string& error);

}  // namespace engine::testing
