#pragma once
// The answer record of one subject exam: for every question asked, its text, the correct
// answer and the answer given. It is stored as one line of XML and read back by the result
// and review screens. No engine here, so it can be tested and fuzzed on its own.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tryout {

// The answer of a question the time ran out on.
inline constexpr const char* kBelumDikerjakan = "Belum Dikerjakan";

struct AnswerItem {
    std::string soal;           // the question as shown
    std::string jawaban_benar;  // the correct option's text
    std::string jawabanmu;      // the chosen option's text, or kBelumDikerjakan

    bool correct() const { return jawabanmu == jawaban_benar; }
    bool operator==(const AnswerItem&) const = default;
};

// "&", "<" and ">" as entities, so any text keeps the record well formed, and a carriage
// return, and a text of nothing but blanks, as character references, which readers keep (a raw
// carriage return reads as a line feed, a blank text as none).
std::string escapeXml(const std::string& text);

// One "<item>...</item>", its texts escaped.
std::string itemXml(const AnswerItem& item);
// The declaration, "<hasil>", the items as given (see itemXml) and "</hasil>".
std::string recordXml(const std::string& items);
std::string recordXml(const std::vector<AnswerItem>& items);

// The most items read from one record: an exam writes one per question it asked, at most 20,
// so a record holding more was not written by the game.
inline constexpr size_t kMaxRecordItems = 200;

// The items of a record, in order: every child named "item" of the root, with the texts of its
// first soal, jawaban_benar and jawabanmu (empty when missing). Records written with or without
// escaping read the same. Only the first kMaxRecordItems items are read; more are left out
// with one warning. nullopt when the text is not well-formed XML or has no root.
std::optional<std::vector<AnswerItem>> parseRecord(const std::string& record);

}  // namespace tryout
