#pragma once
// The history of finished try-outs ("riwayat_tryout"): riwayat elements one after another,
// each with its date and one element per subject named by the subject's index, which is a
// number. XML readers refuse element names that begin with a digit, so the reader renames them
// on the way in; an entry goes on to the certificate exactly as it was stored. No engine here,
// so it can be tested and fuzzed alone.
#include <optional>
#include <string>
#include <vector>

namespace tryout {

struct SubjectScore {
    std::optional<int> subject;  // the index the element is named by; nullopt for another name
    std::string name;            // the element's name as stored
    int score = 0;               // its text as a number, 0 when it is none
};

struct HistoryEntry {
    std::string tanggal;
    std::vector<SubjectScore> scores;  // the children of mapel, in order
    std::string certificateInput;      // a document holding this entry alone, as stored

    int total() const;
    // total / count rounded half away from zero; 0 for an entry without subjects.
    int average() const;
};

// Every riwayat element of `record` in stored order (oldest first); other elements are
// skipped. nullopt when the record wrapped in a root element is not well-formed.
std::optional<std::vector<HistoryEntry>> parseHistory(const std::string& record);

// The first riwayat under the root of a certificate input, or nullopt when it has none or the
// text does not parse.
std::optional<HistoryEntry> parseCertificateInput(const std::string& input);

// "<?xml ...?><root>" + entry + "</root>": what the certificate is given for one entry.
std::string certificateInput(const std::string& entry);

// The score element text as the game reads it: an optional sign and digits after optional
// blanks, anything after them ignored; 0 for any other text or a number out of range.
int scoreOf(const char* text);

}  // namespace tryout
