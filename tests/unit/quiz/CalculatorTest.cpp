// The calculator's keys as a child presses them: what the two lines show and which flags are
// set, for the sequences of the game's rules and for the ones that reach its corners; and a
// long random walk over the keys against an evaluator of our own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "quiz/Calculator.h"
#include "tests/support/ReferenceCalculator.h"

namespace {

using test_support::afterResult;
using test_support::Reference;
using test_support::shown;

using quiz::Calculator;

// Keys written as one text, separated by blanks; "1000" is four key presses.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        bool digits = !word.empty();
        for (char c : word) digits = digits && c >= '0' && c <= '9';
        if (digits) {
            for (char c : word) keys.emplace_back(1, c);
        } else {
            keys.push_back(word);
        }
    }
    return keys;
}

Calculator pressed(const std::string& text) {
    Calculator calc;
    for (const auto& key : keysOf(text)) calc.press(key);
    return calc;
}

struct Case {
    const char* keys;
    const char* display;
    const char* expression;  // nullptr: not checked
    bool divisionByZero = false;
};

void check(const Case& c) {
    const Calculator calc = pressed(c.keys);
    EXPECT_EQ(calc.display(), c.display) << "keys: " << c.keys;
    if (c.expression) {
        EXPECT_EQ(calc.expression(), c.expression) << "keys: " << c.keys;
    }
    EXPECT_EQ(calc.divisionByZero(), c.divisionByZero) << "keys: " << c.keys;
}

TEST(Calculator, KeyRules) {
    const Case cases[] = {
        {"", "0", ""},
        {"7 + 3 =", "10", "7+3"},
        {"7 + 3 = 4", "4", "7+3"},  // a digit replaces a result
        {"2 + 3 x 4 =", "14", "2+3x4"},
        {"8 - 2 - 1 =", "5", nullptr},  // equal weights associate to the left
        {"8 / 4 / 2 =", "1", nullptr},
        {"x", "0", ""},  // "x" does nothing on "0"
        {"+", "0+", ""},
        {"/", "0/", ""},
        {"8 - +", "8+", ""},  // an operator replaces "+", "-" or "/"
        {"8 / x", "8x", ""},
        {"8 x +", "8x+", ""},  // but not "x"
        {"1 . 5 .", "1.5.", ""},  // a dot is refused only right after a dot
        {"1 . .", "1.", ""},
        {"5 + .", "5+0.", ""},
        {"9 +/-", "-9", ""},
        {"9 +/- +/-", "9", ""},
        {"4 - 2 +/-", "4+2", ""},
        {"4 + 2 +/-", "4-2", ""},
        {"2 x 3 +/-", "2x3", ""},
        {"2 / 3 +/-", "2/3", ""},
        {"9 +/- =", "-9", "-9"},  // (0-9)
        {"5 +/- x 3 =", "-15", "-5x3"},
        {"5 +/- x 3 + 2 =", "-13", "-5x3+2"},
        {"6 +/- / 4 x 2 =", "-3", nullptr},  // the leading minus ends at "/"
        {"5 x =", "5", "5x"},  // 5x1
        {"5 + =", "5", "5+"},  // 5+0
        {"5 / =", "5", "5/"},
        {"10 / 4 =", "2.5", nullptr},
        {"1 / 3 =", "0.333333", nullptr},
        {"123456789 =", "1.23457e+08", nullptr},
        {"7 + 3 = x 2 =", "20", "10x2"},  // "x" on a result continues from it, as the others do
        {"10 / 2 = x 3 =", "15", "5x3"},
        {"7 + 3 = - 2 =", "8", "10-2"},
        {"7 + 3 = / 4 =", "2.5", "10/4"},
        {"5 - 5 = x 3", "0x3", "5-5"},  // a result of 0 is a result too
        {"10 / 4 = .", "2.5.", "10/4"},  // a point after a plain result goes on it
        {"7 + 3 = DEL", "10", "7+3"},  // the first DEL only leaves the result
        {"7 + 3 = DEL DEL", "0", ""},
        {"12 DEL", "1", ""},
        {"1 DEL", "0", ""},
        {"12 + 3 C", "0", ""},
        {"= = =", "0", ""},  // "=" on "0" does nothing
        {"+/-", "0", ""},
    };
    for (const Case& c : cases) check(c);
}

TEST(Calculator, DivisionByZeroBlocksUntilClearedOrDeleted) {
    const Case cases[] = {
        {"5 / 0 =", "inf", "5/0", true},
        {"0 / 0 =", "nan", "0/0", true},
        {"5 / 0 = 7", "7", nullptr, true},  // the first key acts as on a result
        {"5 / 0 = +", "inf+", nullptr, true},
        {"5 / 0 = x", "infx", nullptr, true},
        {"5 / 0 = .", "0.", nullptr, true},  // no point can follow "inf": a new number starts
        {"5 / 0 = 7 8 . + x =", "7", nullptr, true},  // then digits, dots, operators, "=" wait
        {"5 / 0 = 7 +/-", "-7", nullptr, true},  // "+/-" is not blocked
        {"5 / 0 = 7 DEL", "0", "", false},
        {"5 / 0 = 7 C", "0", "", false},
        {"5 / 0 = 7 C 4 + 4 =", "8", "4+4", false},
        {"6 / 3 - 2 / 0 =", "-inf", nullptr, true},
    };
    for (const Case& c : cases) check(c);
}

// Sequences the plain conversion cannot evaluate: each ends with a number the child can read.
TEST(Calculator, OperatorsWithoutOperandsAndSigns) {
    const Case cases[] = {
        {"8 x + 3 =", "24", "8x+3"},  // a "+" after "x" is the sign of 3
        {"5 x - 3 =", "-15", "5x-3"},
        {"5 x - 3 +/- =", "15", "5x+3"},
        {"5 +/- x - 3 =", "15", "-5x-3"},  // the sign is part of the leading term
        {"6 +/- / 3 =", "-2", nullptr},
        {"8 x + =", "0", "8x+"},  // 8x+0
        {"5 +/- + =", "-5", "-5+"},  // the trailing "+" is left out
        {"5 +/- x =", "-5", "-5x"},
        {"5 +/- DEL", "-", ""},
        {"5 +/- DEL =", "0", "-"},
        {"5 +/- DEL +/-", "0", ""},  // the display never becomes empty
        {"5 +/- DEL x", "x", ""},
        {"5 +/- DEL x 7 =", "7", "x7"},
        {"5 +/- DEL + 7 =", "7", "+7"},
        {"5 +/- DEL / =", "1", "/"},
    };
    for (const Case& c : cases) check(c);
}

// A result is read back as the number it shows, exponents and all.
TEST(Calculator, ShownResultsAreReadBackAsTheyRead) {
    const std::string big = "99999999999999999999 x 99999999999999999999";  // beyond a float
    const Case cases[] = {
        {"1000 x 1000 =", "1e+06", nullptr},
        {"1000 x 1000 = + 1 =", "1e+06", "1e+06+1"},  // 1000001 in six digits
        {"1000 x 1000 = / 4 =", "250000", nullptr},
        {"1000 x 1000 = - 5 +/-", "1e+06+5", nullptr},  // the exponent's sign is no operator
        {"1000 x 1000 = DEL +/-", "-1e+06", "1000x1000"},
        {"1000 x 1000 = DEL +/- =", "-1e+06", "-1e+06"},
        {"1000 x 1000 = DEL +/- - 1 =", "-1e+06", nullptr},
        {"1 / 100000 =", "1e-05", nullptr},
        {"1 / 100000 = + 1 =", "1.00001", nullptr},
        {"1 / 100000 = DEL +/- + 1 =", "0.99999", nullptr},
        {"1000 x 1000 = DEL DEL", "0", ""},
        {"1000 x 1000 = .", "0.", "1000x1000"},  // a point after an exponent starts a new number
        {"1000 x 1000 = . =", "0", "0."},
        {"1000 x 1000 = . 5 + 1 =", "1.5", "0.5+1"},
        {"1 / 100000 = . 2 5 =", "0.25", "0.25"},
        {"1000 x 1000 = x 2 =", "2e+06", "1e+06x2"},
    };
    for (const Case& c : cases) check(c);

    Calculator calc = pressed(big + " =");
    EXPECT_EQ(calc.display(), "inf");
    EXPECT_FALSE(calc.divisionByZero());  // an overflow is no division by zero
    for (const auto& key : keysOf("+ 1 =")) calc.press(key);
    EXPECT_EQ(calc.display(), "inf");
    for (const auto& key : keysOf("- " + big + " =")) calc.press(key);
    EXPECT_EQ(calc.display(), "nan");
    for (const auto& key : keysOf("+ 1 =")) calc.press(key);
    EXPECT_EQ(calc.display(), "nan");
}

TEST(Calculator, TheDisplayHoldsAtMost1023Characters) {
    Calculator calc;
    for (size_t i = 0; i < Calculator::kMaxDisplay + 5; ++i) calc.press("7");
    EXPECT_EQ(calc.display(), std::string(Calculator::kMaxDisplay, '7'));
    calc.press("+");  // would be 1024 long: ignored
    calc.press(".");
    calc.press("+/-");
    EXPECT_EQ(calc.display(), std::string(Calculator::kMaxDisplay, '7'));
    calc.press("DEL");
    calc.press("+");
    EXPECT_EQ(calc.display().size(), Calculator::kMaxDisplay);
    EXPECT_EQ(calc.display().back(), '+');

    // 512 ones joined by 511 "+": 1023 characters, and a postfix far longer.
    Calculator sum;
    sum.press("1");
    for (int i = 0; i < 511; ++i) {
        sum.press("+");
        sum.press("1");
    }
    ASSERT_EQ(sum.display().size(), 1023u);
    sum.press("=");
    EXPECT_EQ(sum.display(), "512");
}

TEST(Calculator, UnknownKeysChangeNothing) {
    Calculator calc = pressed("1 2");
    for (const char* key : {"", "*", "12", "=="}) calc.press(key);
    EXPECT_EQ(calc.display(), "12");
}

TEST(Calculator, ConversionAndEvaluation) {
    Calculator calc;
    EXPECT_EQ(calc.InfixToPostfix("2+3x4"), "2#3#4#x#+#");
    EXPECT_EQ(calc.InfixToPostfix("(0-5x3)"), "0#5#3#x#-#");
    EXPECT_EQ(calc.InfixToPostfix("8-2-1"), "8#2#-#1#-#");
    EXPECT_EQ(calc.InfixToPostfix("1, 5 + 2"), "1#5#2#+#");  // blanks and commas are skipped
    EXPECT_EQ(calc.infixFor("-5x3+2"), "(0-5x3)+2");
    EXPECT_EQ(calc.infixFor("-6/4"), "(0-6)/4");
    EXPECT_EQ(calc.infixFor("5x"), "5x1");
    EXPECT_EQ(calc.infixFor("5-"), "5-0");
    EXPECT_FLOAT_EQ(calc.EvaluatePostfix("2#3#4#x#+#"), 14);
    EXPECT_FLOAT_EQ(calc.EvaluatePostfix("1.5.#2#x#"), 3);  // the longest valid prefix
    EXPECT_FLOAT_EQ(calc.EvaluatePostfix(".#4#+#"), 4);     // no valid prefix reads 0
    EXPECT_FLOAT_EQ(calc.EvaluatePostfix("7##3#"), 7);      // the first empty token ends it
    EXPECT_FLOAT_EQ(calc.EvaluatePostfix("+#-#"), 0);       // nothing to pop
    EXPECT_FALSE(calc.divisionByZero());
    EXPECT_TRUE(std::isinf(calc.EvaluatePostfix("1#0#/#")));
    EXPECT_TRUE(calc.divisionByZero());
}

TEST(Calculator, WritesItsDiagnosticLines) {
    std::vector<std::string> lines;
    Calculator calc([&](const std::string& line) { lines.push_back(line); });
    for (const auto& key : keysOf("4 +/- x 2 =")) calc.press(key);
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("finish infix: (0-4x2)"));
    EXPECT_TRUE(has("postfix: 0#4#2#x#-#"));
    EXPECT_TRUE(has("op x"));
    EXPECT_TRUE(has("weight: 2"));
    EXPECT_TRUE(has("weight: 1"));
}

// --- the random walk ---

// Over many seeds, a million keys: some walks press C, DEL and "=" rarely, so the display
// grows to its limit. At every "=" that evaluates a well-formed text, and at every key pressed
// on a shown result, the calculator agrees with the reference.
TEST(Calculator, RandomKeysStaySafeAndAgreeWithTheReference) {
    constexpr int kSeeds = 200, kKeysPerSeed = 5000;
    long compared = 0, longest = 0, afterResults = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        const bool longWalk = seed % 4 == 0;
        std::uniform_int_distribution<int> anyKey(0, 18);
        std::uniform_int_distribution<int> rare(0, 999);
        Calculator calc;
        for (int k = 0; k < kKeysPerSeed; ++k) {
            std::string key = Calculator::kKeys[anyKey(random)];
            if (longWalk && (key == "C" || key == "DEL" || key == "=") && rare(random) > 2) key = "9";
            const std::string before = calc.display();
            const bool onResult = calc.resultShown();
            const bool evaluates = key == "=" && !calc.divisionByZero() && before != "0" && !onResult;
            calc.press(key);
            const std::string& d = calc.display();
            ASSERT_FALSE(d.empty()) << "seed " << seed << " key " << k;
            ASSERT_LE(d.size(), Calculator::kMaxDisplay) << "seed " << seed << " key " << k;
            longest = std::max(longest, static_cast<long>(d.size()));
            if (onResult) {
                ++afterResults;
                ASSERT_EQ(d, afterResult(before, key)) << "seed " << seed << " key " << k << ": " << key << " on " << before;
            }
            if (!evaluates) continue;
            ASSERT_EQ(calc.expression(), before);
            Reference reference(before);
            const std::optional<float> expected = reference.value();
            if (!expected) continue;
            ++compared;
            ASSERT_EQ(d, shown(*expected)) << "seed " << seed << " key " << k << ": " << before;
            ASSERT_EQ(calc.divisionByZero(), reference.dividedByZero()) << before;
        }
    }
    EXPECT_GT(compared, 10000);  // the walk reaches well-formed texts often enough to judge
    EXPECT_GT(afterResults, 10000);
    EXPECT_EQ(longest, static_cast<long>(Calculator::kMaxDisplay));
}

}  // namespace
