/*
 * Reads the stored try-out records into entries and makes the single-entry document a certificate
 * is built from. On the way in, text is wrapped in a root element, digit-led element names get a
 * prefix, and the result is parsed; entryOf then collects the date and the scores. On the way out,
 * printedStored takes the prefix off again, so callers see names in their stored form. Both parse
 * functions share parseRenamed and entryOf and differ in whether they add the wrapping themselves.
 */
#include "tryout/History.h"

#include <tinyxml2.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tryout {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// What a name beginning with a digit gets in front of it while the parser has the text.
constexpr char kDigitPrefix = '_';

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Copies `text`, putting kDigitPrefix before every element name that begins with a digit
// (after "<" or "</"); comments, CDATA sections and declarations are copied untouched.
std::string digitNamesRenamed(const std::string& text) {
    std::string out;
    // The extra quarter is room for the prefixes; the string still grows if that is too little.
    out.reserve(text.size() + text.size() / 4);
    size_t i = 0;
    // Copies up to and including `end`, or the whole rest when `end` does not occur, so the loop
    // moves on and an unclosed section is left for the parser to refuse.
    auto skipTo = [&](const char* end) {
        const size_t at = text.find(end, i);
        const size_t stop = at == std::string::npos ? text.size() : at + std::strlen(end);
        out.append(text, i, stop - i);
        i = stop;
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        // Comments and CDATA are tested before the general "<!" case, which stops at the first
        // ">". In "<!-- a > <3> -->" that would end the skip early and rename the <3> inside the
        // comment.
        if (text.compare(i, 4, "<!--") == 0) {
            skipTo("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipTo("]]>");
        } else if (i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == '?')) {
            skipTo(">");
        } else {
            // "<3>80</3>" becomes "<_3>80</_3>". Copying resumes at the name itself, so the rest
            // of the tag passes through as ordinary characters.
            const bool closing = i + 1 < text.size() && text[i + 1] == '/';
            const size_t name = i + (closing ? 2 : 1);
            out.append(text, i, name - i);
            if (name < text.size() && isDigit(text[name])) out += kDigitPrefix;
            i = name;
        }
    }
    return out;
}

// The stored form of a name the reader renamed.
std::string storedName(const char* name) {
    if (name[0] == kDigitPrefix && isDigit(name[1])) return name + 1;
    return name;
}

// The printed element with the renamed names given back their stored form.
std::string printedStored(const tinyxml2::XMLElement& element) {
    // Without a file the printer writes to memory, and compact mode adds no line breaks or
    // indents. CStrSize counts the closing null, hence the minus one.
    tinyxml2::XMLPrinter printer(nullptr, true);
    element.Accept(&printer);
    const std::string printed(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
    std::string out;
    out.reserve(printed.size());
    for (size_t i = 0; i < printed.size(); ++i) {
        out += printed[i];
        if (printed[i] != '<') continue;
        size_t name = i + 1;
        if (name < printed.size() && printed[name] == '/') out += printed[name++];
        if (name + 1 < printed.size() && printed[name] == kDigitPrefix &&
            isDigit(printed[name + 1]))
            ++name;
        // The loop's own ++i then lands on the first character to keep. For "<_3>" name moves from
        // 1 to 2, i becomes 1, and the next character copied is the 3.
        i = name - 1;
    }
    return out;
}

// The whole name must be a number that is not negative: "12" gives 12, while "12a", "-1" and a
// value too large for int give nullopt.
std::optional<int> indexOf(const std::string& name) {
    if (name.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size() || value < 0) return std::nullopt;
    return value;
}

// A missing date leaves tanggal empty and a missing mapel leaves scores empty; neither rejects the
// entry.
HistoryEntry entryOf(const tinyxml2::XMLElement& riwayat) {
    HistoryEntry entry;
    if (const tinyxml2::XMLElement* date = riwayat.FirstChildElement("tanggal")) {
        if (const char* text = date->GetText()) entry.tanggal = text;
    }
    if (const tinyxml2::XMLElement* mapel = riwayat.FirstChildElement("mapel")) {
        for (const tinyxml2::XMLElement* s = mapel->FirstChildElement(); s;
             s = s->NextSiblingElement()) {
            SubjectScore score;
            score.name = storedName(s->Name());
            // Works on the stored name, because the prefixed "_3" would not read as a number.
            score.subject = indexOf(score.name);
            score.score = scoreOf(s->GetText());
            entry.scores.push_back(score);
        }
    }
    // The names go back to their stored form here, since parseCertificateInput adds the prefix
    // again when it reads this text.
    entry.certificateInput = certificateInput(printedStored(riwayat));
    return entry;
}

// The document, renamed and parsed; null root when it does not parse.
const tinyxml2::XMLElement* parseRenamed(tinyxml2::XMLDocument& doc, const std::string& text) {
    // The document copies the text while parsing, so `renamed` may go. The returned element
    // belongs to `doc` and lives no longer than it.
    const std::string renamed = digitNamesRenamed(text);
    if (doc.Parse(renamed.data(), renamed.size()) != tinyxml2::XML_SUCCESS) return nullptr;
    return doc.RootElement();
}

}  // namespace

int HistoryEntry::total() const {
    long sum = 0;
    for (const SubjectScore& s : scores) sum += s.score;
    return static_cast<int>(sum);
}

int HistoryEntry::average() const {
    if (scores.empty()) return 0;
    double sum = 0;
    for (const SubjectScore& s : scores) sum += s.score;
    // Summed and divided as double so the half survives: 80 and 75 give 77.5, which rounds to 78.
    return static_cast<int>(std::lround(sum / static_cast<double>(scores.size())));
}

int scoreOf(const char* text) {
    if (!text) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    // from_chars accepts a minus but neither blanks nor a plus, so both are stepped over by hand:
    // " +85 x" gives 85.
    if (*text == '+') ++text;
    int value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    return error == std::errc() ? value : 0;
}

// `entry` goes in unescaped, so it must already be XML. parseHistory passes a whole record through
// here too, as elements side by side need one root to form a document.
std::string certificateInput(const std::string& entry) {
    return std::string(kDeclaration) + "<root>" + entry + "</root>";
}

// An empty record still parses, as an empty root, and gives an empty list rather than nullopt.
std::optional<std::vector<HistoryEntry>> parseHistory(const std::string& record) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = parseRenamed(doc, certificateInput(record));
    if (!root) return std::nullopt;
    std::vector<HistoryEntry> entries;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("riwayat"); e;
         e = e->NextSiblingElement("riwayat")) {
        entries.push_back(entryOf(*e));
    }
    return entries;
}

// The input already carries its declaration and root, so it is parsed without being wrapped again.
std::optional<HistoryEntry> parseCertificateInput(const std::string& input) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = parseRenamed(doc, input);
    if (!root) return std::nullopt;
    const tinyxml2::XMLElement* riwayat = root->FirstChildElement("riwayat");
    if (!riwayat) return std::nullopt;
    return entryOf(*riwayat);
}

}  // namespace tryout
