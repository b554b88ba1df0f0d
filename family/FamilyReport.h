#pragma once
// What a parent sees of each child: questions solved per subject with the last day played,
// the try-outs with every subject's score and the certificate's average, and the time played
// on each of the last two weeks. Read from every child's own store; written out as a PDF
// report and a CSV of the same figures.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "content/Profiles.h"

namespace family {

constexpr int kDaysShown = 14;

struct SubjectFigures {
    std::string name;
    int solved = 0;
    int total = 0;
    std::string lastPlayed;  // "%d-%m-%Y", "" when never
};

struct TryoutFigures {
    std::string date;
    std::vector<std::pair<std::string, int>> scores;  // subject name, score
    int average = 0;                                   // what the certificate shows
};

struct DayFigures {
    std::string day;  // "%d/%m"
    int minutes = 0;
};

struct ChildFigures {
    Profile profile;
    std::vector<SubjectFigures> subjects;
    std::vector<TryoutFigures> tryouts;
    std::vector<DayFigures> days;  // the last kDaysShown days, oldest first, today last
};

// The figures of `profile`, read from its store; `today` is the last day of the two weeks.
ChildFigures figuresOf(const Profile& profile, std::time_t today);
std::vector<ChildFigures> everyChild(std::time_t today);

// The figures as comma-separated lines under one heading line, one figure a line.
std::string csv(const std::vector<ChildFigures>& children);
// An A4 report, one page per child; false when it could not be written.
bool writePdf(const std::string& path, const std::vector<ChildFigures>& children, std::time_t made);

struct Exported {
    std::string pdf, csv;  // where the files were written
};
// Both files for `children` in `folder`, named after the child (or "Semua") and the time;
// nullopt when either could not be written (logged).
std::optional<Exported> exportReport(const std::string& folder, const std::vector<ChildFigures>& children,
                                     std::time_t made);

}  // namespace family
