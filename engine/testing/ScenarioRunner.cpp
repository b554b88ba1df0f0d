/*
 * Feeds a parsed scenario to a harness one command at a time and keeps the result in outcome_.
 * run() and runFile() repeat step() until it returns false, so a caller who steps by itself gets
 * the same run. Each step looks its verb up, boots the game if that verb needs it, and then judges
 * the line. A run ends through finish(), which records the outcome and clears running_; a start
 * has to succeed before step() does anything.
 */
#include "engine/testing/ScenarioRunner.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/testing/ScenarioVerbs.h"

namespace engine::testing {

ScenarioOutcome ScenarioRunner::runFile(const std::string& path) {
    if (startFile(path))
        while (step()) {
        }
    return outcome_;
}

ScenarioOutcome ScenarioRunner::run(const std::string& text) {
    if (start(text))
        while (step()) {
        }
    return outcome_;
}

bool ScenarioRunner::startFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    struct stat info {};
    // A folder opens as a stream but reads as an empty scenario that would pass.
    if (!in || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return finish({false, "cannot read the scenario " + path, false});
    std::stringstream text;
    text << in.rdbuf();
    return start(text.str());
}

bool ScenarioRunner::start(const std::string& text) {
    ScenarioParseResult parsed = parseScenario(text);
    // After a failed parse the old commands stay in place, but running_ is false, so step() does
    // not reach them.
    if (!parsed.ok()) return finish({false, parsed.error, false});
    commands_ = std::move(parsed.commands);
    next_ = 0;
    running_ = true;
    outcome_ = {};
    return true;
}

bool ScenarioRunner::finish(ScenarioOutcome outcome) {
    // The false result lets a caller end with return finish(...), for a pass as well as for a
    // failure.
    outcome_ = std::move(outcome);
    running_ = false;
    return false;
}

bool ScenarioRunner::step() {
    if (!running_) return false;
    if (next_ >= commands_.size()) return finish({true, "", false});
    const ScenarioCommand& command = commands_[next_];
    bool quit = false;
    bool again = false;
    std::string problem = execute(command, quit, again);
    // The verb's own reason comes first; a failure noted by the harness is reported when the verb
    // found nothing wrong.
    if (problem.empty() && !harness_.failure().empty()) problem = harness_.failure();
    if (!problem.empty())
        return finish({false, "line " + std::to_string(command.line) + ": " + problem + ": " + command.source, false});
    // next_ stays put, so the next step() runs the same line again.
    if (again) return true;
    if (quit) return finish({true, "", true});
    // The player left the app: only an expectation of that may follow.
    const bool more = next_ + 1 < commands_.size();
    // The message names the line that cannot run, not the one that ended the game.
    if (more && harness_.hasEnded() && commands_[next_ + 1].verb != "expect-end") {
        const ScenarioCommand& following = commands_[next_ + 1];
        return finish({false,
                       "line " + std::to_string(following.line) + ": the game has ended, so this line cannot run: " +
                           following.source,
                       false});
    }
    if (harness_.hasEnded() && command.verb == "expect-end") return finish({true, "", false});
    ++next_;
    return true;
}

std::string ScenarioRunner::execute(const ScenarioCommand& c, bool& quit, bool& again) {
    const ScenarioVerb* verb = findScenarioVerb(c.verb);
    if (!verb) return "unknown command \"" + c.verb + "\"";
    if (verb->needsGame && !harness_.boot()) return "the game could not start";
    VerbContext context{harness_, hostCallback_};
    context.mayBlock = blockingWaits_;
    std::string problem = verb->run(context, c.args);
    quit = context.quit;
    again = context.again;
    return problem;
}

}  // namespace engine::testing
