#include "engine/testing/ScenarioRunner.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/testing/ScenarioVerbs.h"

namespace engine::testing {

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
    const ScenarioVerb* verb = findScenarioVerb(c.verb);
    if (!verb) return "unknown command \"" + c.verb + "\"";
    if (verb->needsGame && !harness_.boot()) return "the game could not start";
    VerbContext context{harness_, hostCallback_};
    std::string problem = verb->run(context, c.args);
    quit = context.quit;
    return problem;
}

}  // namespace engine::testing
