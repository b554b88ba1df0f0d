// The desktop program's command line: the input is split into arguments at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/desktop/CommandLine.h"
#include "tests/fuzz/FuzzSupport.h"

// Cuts the fuzzer's bytes into arguments, parses them and checks the options whenever the parser
// reports no error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // A last argument needs no closing NUL, while two NULs in a row inside the input give an empty
    // argument.
    if (!current.empty()) args.push_back(current);
    const CommandLineResult result = parseCommandLine(args);
    if (result.error.empty()) {
        const CommandLine& o = result.options;
        FUZZ_CHECK(o.width >= 0 && o.height >= 0, "a frame of %d x %d", o.width, o.height);
        // Zero is accepted only for both sides together: 0 x 0 passes, 480 x 0 aborts.
        FUZZ_CHECK((o.width == 0) == (o.height == 0), "a frame of %d x %d", o.width, o.height);
        FUZZ_CHECK(o.monkeyEvents >= 0, "%ld monkey events", o.monkeyEvents);
    }
    return 0;
}
