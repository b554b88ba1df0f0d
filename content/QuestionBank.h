#pragma once
// The question index "datasoal.plist" and the subjects' question files, read afresh on every
// call through the engine's property-list reader. Content is expected to be well formed; what
// is not is logged once per reading (file, entry, problem) and read as empty, so the game
// goes on.
#include <optional>
#include <string>
#include <vector>

struct Subject {
    std::string soal;        // question file
    std::string nama_mapel;  // name shown to the player
    std::string icon;        // picture of the subject's button icon
    std::string suara;       // voice played when the subject is chosen
};

struct Question {
    std::string pertanyaan;
    std::optional<std::string> image;
    std::string jawaban_benar;
    std::vector<std::string> jawaban;  // the wrong answers
    bool valid = false;                // false when a required key was missing or mistyped

    // Option k by source index: 0 is the correct answer, k >= 1 wrong answer k - 1.
    std::vector<std::string> options() const;
};

class QuestionBank {
public:
    static constexpr const char* kIndexFile = "datasoal.plist";

    // Every subject in index order; a malformed entry keeps its place with empty fields.
    static std::vector<Subject> subjects();
    static std::optional<Subject> subject(int index);
    // The questions of a question file in file order; a malformed entry keeps its place.
    static std::vector<Question> questions(const std::string& file);
    // Question `index` of subject `subjectIndex`, or nullopt when there is none.
    static std::optional<Question> question(int subjectIndex, int index);
    // How many entries the question file lists (malformed ones included).
    static int questionCount(const std::string& file);
};

// Fills the solved-level `table` from the stored "done" keys, appending one row per subject
// (the caller empties it first when rebuilding), and logs the level string and the counter.
// Returns the number of solved levels; `levels` receives the level string.
int LoadCompletionTable(std::string& levels, std::vector<std::vector<int>>& table);
