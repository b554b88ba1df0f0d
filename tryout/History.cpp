#include "tryout/History.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/Markup.h"

namespace tryout {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// What a name beginning with a digit gets in front of it while the parser has the text.
constexpr char kDigitPrefix = '_';

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A stored record in the parser's spelling: every element name that begins with a digit gets
// kDigitPrefix in front, and so does every name that already begins with it, so that each
// parsed name has exactly one stored form (storedName). Also where each child element of the
// root lies in the stored text, so an entry can be handed on exactly as it was stored.
struct ParserText {
    std::string text;
    std::vector<std::pair<size_t, size_t>> children;  // [begin, end) in the stored text
};

// Markup is told apart as the XML reader tells it apart: "<?" runs to "?>", "<!--" to "-->",
// "<![CDATA[" to "]]>" and any other "<!" to ">", each searched for after its opening, and
// none of them holds element names; a tag runs to the first ">" outside a quoted attribute
// value, and blanks may stand between its "<" and its slash or name.
ParserText forParser(const std::string& text) {
    ParserText out;
    out.text.reserve(text.size() + text.size() / 4);
    int depth = 0;
    size_t childBegin = 0;
    size_t i = 0;
    auto copyPast = [&](size_t from, const char* end) {
        const size_t at = text.find(end, from);
        const size_t stop = at == std::string::npos ? text.size() : at + std::strlen(end);
        out.text.append(text, i, stop - i);
        i = stop;
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            out.text += text[i++];
            continue;
        }
        if (text.compare(i, 2, "<?") == 0) {
            copyPast(i + 2, "?>");
        } else if (text.compare(i, 4, "<!--") == 0) {
            copyPast(i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            copyPast(i + 9, "]]>");
        } else if (text.compare(i, 2, "<!") == 0) {
            copyPast(i + 2, ">");
        } else {
            // The parser lets blanks stand between the "<" and the slash or the name.
            const size_t begin = i;
            size_t name = i + 1;
            while (name < text.size() && std::isspace(static_cast<unsigned char>(text[name]))) ++name;
            const bool closing = name < text.size() && text[name] == '/';
            if (closing) ++name;
            out.text.append(text, i, name - i);
            if (name < text.size() && (isDigit(text[name]) || text[name] == kDigitPrefix))
                out.text += kDigitPrefix;
            const size_t k = engine::tagEnd(text, name);
            i = std::min(k + 1, text.size());
            out.text.append(text, name, i - name);
            // A tag ending in "/>" is an empty element to the parser, even one that began "</".
            const bool empty = k < text.size() && k > name && text[k - 1] == '/';
            if (empty) {
                if (depth == 1) out.children.emplace_back(begin, i);
            } else if (closing) {
                if (--depth == 1) out.children.emplace_back(childBegin, i);
            } else if (++depth == 2) {
                childBegin = begin;
            }
        }
    }
    return out;
}

// The stored form of a name as the parser has it.
std::string storedName(const char* name) {
    return name[0] == kDigitPrefix ? name + 1 : name;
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

// `stored` is the element as it was stored, handed on as the certificate input.
HistoryEntry entryOf(const tinyxml2::XMLElement& riwayat, const std::string& stored) {
    HistoryEntry entry;
    if (const tinyxml2::XMLElement* date = riwayat.FirstChildElement("tanggal")) {
        if (const char* text = date->GetText()) entry.tanggal = text;
    }
    if (const tinyxml2::XMLElement* mapel = riwayat.FirstChildElement("mapel")) {
        for (const tinyxml2::XMLElement* s = mapel->FirstChildElement(); s;
             s = s->NextSiblingElement()) {
            SubjectScore score;
            score.name = storedName(s->Name());
            score.subject = indexOf(score.name);
            score.score = scoreOf(s->GetText());
            entry.scores.push_back(score);
        }
    }
    entry.certificateInput = certificateInput(stored);
    return entry;
}

// Calls `use` with each riwayat child of the root of `text` and its stored form, in order;
// false when the text does not parse.
template <typename Use>
bool forEachEntry(const std::string& text, Use use) {
    const ParserText parsed = forParser(text);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(parsed.text.data(), parsed.text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return false;
    size_t child = 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement(), ++child) {
        if (std::strcmp(e->Name(), "riwayat") != 0) continue;
        // The scan finds the same children as the parser in any text that parses.
        const auto [begin, end] = child < parsed.children.size() ? parsed.children[child] : std::pair<size_t, size_t>{};
        if (!use(*e, text.substr(begin, end - begin))) break;
    }
    return true;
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

std::optional<std::vector<HistoryEntry>> parseHistory(const std::string& record) {
    std::vector<HistoryEntry> entries;
    const bool parsed = forEachEntry(certificateInput(record), [&](const tinyxml2::XMLElement& e, std::string stored) {
        entries.push_back(entryOf(e, stored));
        return true;
    });
    if (!parsed) return std::nullopt;
    return entries;
}

std::optional<HistoryEntry> parseCertificateInput(const std::string& input) {
    std::optional<HistoryEntry> first;
    const bool parsed = forEachEntry(input, [&](const tinyxml2::XMLElement& e, std::string stored) {
        first = entryOf(e, stored);
        return false;
    });
    if (!parsed) return std::nullopt;
    return first;
}

}  // namespace tryout
