/*
 * Turns exam answers into one line of XML and back. Writing goes from the inside out: each text is
 * escaped, wrapped in its element and joined into an item, and the items are then put between the
 * declaration and the root element. Because items are plain strings, a caller can collect them one
 * by one and wrap them at the end. Reading leaves the syntax to tinyxml2 and then picks out the
 * item elements.
 */
#include "tryout/AnswerRecord.h"

#include <tinyxml2.h>

namespace tryout {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Only the text is escaped; the name goes in as it is and must already be a valid element name.
std::string element(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + escapeXml(text) + "</" + name + ">";
}

// GetText() returns null for an element without text, so a missing child and an empty one both end
// as an empty string.
std::string childText(const tinyxml2::XMLElement& item, const char* name) {
    const tinyxml2::XMLElement* child = item.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

}  // namespace

// Works in one pass over the input, so the "&" of an entity just written is not escaped again:
// "a<b" becomes "a&lt;b". Quotes can stay because the texts stand between tags and not in
// attributes. Bytes of multi-byte UTF-8 letters match none of the cases and pass unchanged.
std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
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

// Expects items that itemXml() has already escaped. Escaping here as well would turn their tags
// into text.
std::string recordXml(const std::string& items) {
    return std::string(kDeclaration) + "<hasil>" + items + "</hasil>";
}

std::string recordXml(const std::vector<AnswerItem>& items) {
    std::string all;
    for (const AnswerItem& item : items) all += itemXml(item);
    return recordXml(all);
}

std::optional<std::vector<AnswerItem>> parseRecord(const std::string& record) {
    // Entities are decoded and whitespace is kept, so spaces at the ends of a question survive the
    // round trip.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(record.data(), record.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = doc.RootElement();
    // A text can parse without an error and still hold no element, for example a declaration
    // alone.
    if (!root) return std::nullopt;
    std::vector<AnswerItem> items;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        // The root's own name is not checked; only its direct children named "item" count.
        if (std::string(e->Name()) != "item") continue;
        items.push_back(
            {childText(*e, "soal"), childText(*e, "jawaban_benar"), childText(*e, "jawabanmu")});
    }
    return items;
}

}  // namespace tryout
