// Scenario files: the parser, and each parsed line split again from its source, which must
// give the same words.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/testing/Scenario.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::testing::parseScenario(text);
    int lastLine = 0;
    for (const auto& command : parsed.commands) {
        FUZZ_CHECK(command.line > lastLine, "line %d after line %d", command.line, lastLine);
        lastLine = command.line;
        FUZZ_CHECK(!command.verb.empty(), "an empty command on line %d", command.line);
        std::string error;
        auto words = engine::testing::splitScenarioLine(command.source, error);
        // The verb is word 0 and the arguments follow it, so a command with two arguments must
        // split into three words. The null and empty tests come first because the rest
        // dereferences the result.
        FUZZ_CHECK(words && !words->empty() && (*words)[0] == command.verb, "line %d splits otherwise", command.line);
        FUZZ_CHECK(words->size() == command.args.size() + 1, "line %d: %zu words for %zu arguments", command.line,
                   words->size(), command.args.size());
    }
    return 0;
}
