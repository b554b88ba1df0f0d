/*
 * Looks up a scenario's callback name in a fixed table and calls the matching static function,
 * answering with an empty string or the reason it did not fire.
 */
#include "host/desktop/ScenarioCallbacks.h"

#include <utility>

#include "app/HostCallbacks.h"

namespace {

using Fire = void (*)();
// The message for an unknown name spells these names out by hand, so a new entry belongs there
// too.
constexpr std::pair<const char*, Fire> kCallbacks[] = {
    {"callHintBox", &HostCallbacks::callHintBox},
    {"callAddHintAmount", &HostCallbacks::callAddHintAmount},
    {"callResumeGame", &HostCallbacks::callResumeGame},
    {"callFailedDialogHint", &HostCallbacks::callFailedDialogHint},
};

}  // namespace

std::string fireHostCallback(const std::string& name, const std::string& arg) {
    for (const auto& [known, fire] : kCallbacks) {
        if (name != known) continue;
        if (!arg.empty()) return name + " takes no argument";
        fire();
        return "";
    }
    return "unknown host callback \"" + name +
           "\" (callHintBox, callAddHintAmount, callResumeGame, callFailedDialogHint)";
}
