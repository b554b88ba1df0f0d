// Key sequences on the calculator: each input byte is one of the 19 keys. The display never
// empties or outgrows its limit, and every "=" on a well-formed display gives the value an
// evaluator of the tests' own gives, formatted alike; a key on a shown result does what the
// tests' own rule for it says.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "quiz/Calculator.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ReferenceCalculator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    quiz::Calculator calc;
    for (size_t i = 0; i < size; ++i) {
        const std::string key = quiz::Calculator::kKeys[data[i] % 19];
        const std::string before = calc.display();
        const bool onResult = calc.resultShown();
        const bool evaluates = key == "=" && !calc.divisionByZero() && before != "0" && !onResult;
        calc.press(key);
        const std::string& d = calc.display();
        FUZZ_CHECK(!d.empty(), "an empty display after key %zu", i);
        FUZZ_CHECK(d.size() <= quiz::Calculator::kMaxDisplay, "a display of %zu characters", d.size());
        FUZZ_CHECK(!onResult || d == test_support::afterResult(before, key), "%s on the result %s gives %s",
                   key.c_str(), before.c_str(), d.c_str());
        if (!evaluates) continue;
        test_support::Reference reference(before);
        const std::optional<float> expected = reference.value();
        if (!expected) continue;
        FUZZ_CHECK(d == test_support::shown(*expected), "%s gives %s, not %s", before.c_str(), d.c_str(),
                   test_support::shown(*expected).c_str());
        FUZZ_CHECK(calc.divisionByZero() == reference.dividedByZero(), "the division flag of %s", before.c_str());
    }
    return 0;
}
