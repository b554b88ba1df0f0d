#pragma once
// The answer record of one subject exam: for every question asked, its text, the correct
// answer and the answer given. It is stored as one line of XML and read back by the result
// and review screens. No engine here, so it can be tested and fuzzed on its own.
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

// "&", "<" and ">" as entities, so any text keeps the record well formed.
std::string escapeXml(const std::string& text);

// One "<item>...</item>", its texts escaped.
std::string itemXml(const AnswerItem& item);
// The declaration, "<hasil>", the items as given (see itemXml) and "</hasil>".
std::string recordXml(const std::string& items);
std::string recordXml(const std::vector<AnswerItem>& items);

// The items of a record, in order: every child named "item" of the root, with the texts of its
// first soal, jawaban_benar and jawabanmu (empty when missing). Records written with or without
// escaping read the same. nullopt when the text is not well-formed XML or has no root.
std::optional<std::vector<AnswerItem>> parseRecord(const std::string& record);

}  // namespace tryout
