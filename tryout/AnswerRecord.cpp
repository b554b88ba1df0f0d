/*
 * Writes the answers of an exam as one line of XML and reads them back. Texts pass through
 * escapeXml on their way into an item, items are joined as finished XML, and recordXml puts the
 * declaration and root around them. parseRecord goes the other way, with the XML reader undoing
 * the escapes, so no text may be escaped twice or left raw.
 */
#include "tryout/AnswerRecord.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"

namespace tryout {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Just the text is escaped; the name goes in as it is and must be a valid element name.
std::string element(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + escapeXml(text) + "</" + name + ">";
}

// GetText gives null for an element without text, so a missing child and an empty one both read as
// "".
std::string childText(const tinyxml2::XMLElement& item, const char* name) {
    const tinyxml2::XMLElement* child = item.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

}  // namespace

std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Readers drop a text of nothing but blanks; written as character references it stays.
    if (!text.empty() && text.find_first_not_of(" \t\n\v\f\r") == std::string::npos) {
        // A text of a space and a tab becomes "&#32;&#9;".
        for (char c : text) out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        return out;
    }
    // Works byte by byte: the bytes of a multi-byte UTF-8 character are none of these four, so
    // they pass through unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':  // a reader turns a raw one into a line feed
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string itemXml(const AnswerItem& item) {
    return "<item>" + element("soal", item.soal) + element("jawaban_benar", item.jawaban_benar) +
           element("jawabanmu", item.jawabanmu) + "</item>";
}

// The items must already be escaped XML; escaping them here would turn their tags into text.
std::string recordXml(const std::string& items) {
    return std::string(kDeclaration) + "<hasil>" + items + "</hasil>";
}

std::string recordXml(const std::vector<AnswerItem>& items) {
    std::string all;
    for (const AnswerItem& item : items) all += itemXml(item);
    return recordXml(all);
}

std::optional<std::vector<AnswerItem>> parseRecord(const std::string& record) {
    // The first argument has entities decoded, which undoes escapeXml; the second keeps blanks at
    // the ends of a text.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(record.data(), record.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return std::nullopt;
    std::vector<AnswerItem> items;
    size_t leftOut = 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("item"); e;
         e = e->NextSiblingElement("item")) {
        // Counts on instead of stopping, so the warning can give the full number: 250 items are
        // reported as 200 read and 50 left out.
        if (items.size() == kMaxRecordItems) {
            ++leftOut;
            continue;
        }
        items.push_back(
            {childText(*e, "soal"), childText(*e, "jawaban_benar"), childText(*e, "jawabanmu")});
    }
    if (leftOut > 0)
        engine::logWarning("answer record: %zu items, more than an exam writes; the first %zu are read, %zu left out",
                           items.size() + leftOut, items.size(), leftOut);
    return items;
}

}  // namespace tryout
