#include <gtest/gtest.h>

#include <ctime>

#include "practice/QuestionShare.h"

namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Day, month from 1, year, hour + 1, minute + 1, second, with no zeros in front and nothing
// between them.
TEST(QuestionShare, TheFileNameRunsTheLocalTimeTogether) {
    struct Case {
        std::tm time;
        const char* name;
    };
    const Case cases[] = {
        {at(2024, 2, 3, 9, 5, 7), "screenshot_3220241067.png"},
        {at(2026, 1, 1, 0, 0, 0), "screenshot_112026110.png"},
        {at(2025, 12, 31, 23, 59, 59), "screenshot_31122025246059.png"},
        {at(2024, 10, 10, 10, 10, 10), "screenshot_10102024111110.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(practice::QuestionShare::fileName(c.time), c.name);
}

// Different times whose digits run together alike give the same name (a later picture
// replaces the earlier one): 1 November and 11 January.
TEST(QuestionShare, TimesThatRunTogetherAlikeShareAName) {
    EXPECT_EQ(practice::QuestionShare::fileName(at(2024, 11, 1, 0, 0, 0)),
              practice::QuestionShare::fileName(at(2024, 1, 11, 0, 0, 0)));
}

}  // namespace
