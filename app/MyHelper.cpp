/*
 * Holds values the screens share as static members, and helpers for text, dates, names and
 * positions. The text helpers build on each other: ToTime and ToTanggal pad through ToDigits, and
 * ToTanggal and ToNamaPendek cut their input with split. Positions are designed from the top left
 * and turned into the engine's bottom-left coordinates by ToNormal. Its two-argument form relies
 * on AddX and AddY, so SetDesignResolutionSize must run before it, and again if the visible size
 * changes.
 */
#include "app/MyHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

engine::Size MyHelper::DesignResolutionSize{};
// Half of what the visible area has beyond the design on each axis; negative where the visible
// area is the smaller.
float MyHelper::AddX = 0;
float MyHelper::AddY = 0;
int MyHelper::stage = 0;
int MyHelper::soal = 0;
int MyHelper::prevScene = 0;
float MyHelper::tx = 0;
float MyHelper::ty = 0;
std::vector<std::vector<int>> MyHelper::data_score;
// Short forms already worked out, keyed by the full name, so that a repeated name need not be
// measured again.
std::map<std::string, std::string> MyHelper::nama_pendek;
std::string MyHelper::title_piagam_ujian;
int MyHelper::main_flappy_count = 0;
int MyHelper::main_squirrel_count = 0;

namespace {

// A name is shortened in whole letters, as a reader counts them: a letter with its marks, a
// joined emoji or an emoji with its variation selector is one, whatever its bytes.
constexpr size_t kShortNameLetters = 12;
// Room for whole words, counting the space after each one.
constexpr size_t kShortLine = 11;
constexpr size_t kFirstWordCut = 8;

size_t letterCount(const std::string& text) {
    size_t letters = 0;
    for (size_t at = 0; at < text.size(); at = engine::utf8::nextLetter(text, at)) ++letters;
    return letters;
}

}  // namespace

std::string MyHelper::ToString(int value) { return std::to_string(value); }

// %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5", and 1234567 gives
// "1.23457e+06".
std::string MyHelper::ToString(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Copies digits from the right over a row of zeros, so 7 in width 3 gives "007", while a longer
// number keeps only its last digits: 1234 in width 2 gives "34".
std::string MyHelper::ToDigits(int value, int width) {
    if (width <= 0) return {};
    const std::string text = ToString(value);
    std::string result(static_cast<size_t>(width), '0');
    for (size_t i = 0; i < result.size() && i < text.size(); ++i) {
        result[result.size() - 1 - i] = text[text.size() - 1 - i];
    }
    return result;
}

// Fractions are cut, not rounded: 3725.9 gives 1 hour, a rest of 125, then 2 minutes and 5
// seconds, "01:02:05".
std::string MyHelper::ToTime(float seconds) {
    const int whole = static_cast<int>(std::floor(seconds));
    const int h = whole / 3600;
    const int r = static_cast<int>(std::floor(seconds - static_cast<float>(h) * 3600));
    const int m = r / 60;
    const int s = r % 60;
    return ToDigits(h, 2) + ":" + ToDigits(m, 2) + ":" + ToDigits(s, 2);
}

// Appends to out without clearing it. Empty pieces at the front or in the middle are kept, but a
// delimiter at the very end adds none: ",a,b," gives "", "a" and "b", and an empty text gives
// nothing.
void MyHelper::split(const std::string& text, char delimiter, std::vector<std::string>& out) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t at = text.find(delimiter, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> MyHelper::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    split(text, delimiter, pieces);
    return pieces;
}

namespace {

struct Month {
    const char* stored;  // as the C locale's %B writes it
    const char* shown;
};
// Kept in calendar order, because ToTanggal takes the month's number from the position here and
// reads the shown name back by it.
constexpr Month kMonths[] = {{"January", "Januari"}, {"February", "Februari"}, {"March", "Maret"},
                             {"April", "April"},     {"May", "Mei"},           {"June", "Juni"},
                             {"July", "Juli"},       {"August", "Agustus"},    {"September", "September"},
                             {"October", "Oktober"}, {"November", "November"}, {"December", "Desember"}};

// A number of `digits` decimal digits (or 1 to `digits` when `exact` is false) in [low, high].
bool number(const std::string& text, size_t digits, bool exact, int low, int high, int& value) {
    if (text.empty() || text.size() > digits || (exact && text.size() != digits)) return false;
    // With only digits left, and few of them, std::stoi can neither throw nor overflow.
    if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

}  // namespace

// Both stored forms give the same shown form: "5 March 2024" becomes "05 Maret 2024" and
// "07-03-2024" becomes "07 Maret 2024". Text that does not fit either form comes back unchanged,
// so "7-3-2024" stays as it is because a dashed month needs two digits.
std::string MyHelper::ToTanggal(const std::string& stored) {
    // "%d %B %Y" (the try-out's) or "%d-%m-%Y" (the last practice day's).
    const bool dashed = stored.find(' ') == std::string::npos;
    const std::vector<std::string> parts = split(stored, dashed ? '-' : ' ');
    int day = 0, month = 0, year = 0;
    if (parts.size() != 3 || !number(parts[0], 2, false, 1, 31, day) || !number(parts[2], 4, true, 0, 9999, year))
        return stored;
    if (dashed) {
        if (!number(parts[1], 2, true, 1, 12, month)) return stored;
    } else {
        const auto* found = std::find_if(std::begin(kMonths), std::end(kMonths),
                                         [&](const Month& m) { return parts[1] == m.stored; });
        if (found == std::end(kMonths)) return stored;
        month = static_cast<int>(found - std::begin(kMonths)) + 1;
    }
    return ToDigits(day, 2) + " " + kMonths[month - 1].shown + " " + parts[2];
}

// Keeps whole words while they fit, then an initial: "Muhammad Rizki Pratama" takes "Muhammad " as
// 9 letters, "Rizki" would make 14, so the result is "Muhammad R.". Names of up to 12 letters stay
// whole.
std::string MyHelper::ToNamaPendek(const std::string& name) {
    if (auto it = nama_pendek.find(name); it != nama_pendek.end()) return it->second;
    if (letterCount(name) <= kShortNameLetters) {
        nama_pendek[name] = name;
        return name;
    }
    const std::vector<std::string> words = split(name, ' ');
    std::string result;
    size_t shown = 0;  // letters in result
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const size_t letters = letterCount(word);
        if (shown + letters <= kShortLine) {
            result += word;
            result += ' ';
            shown += letters + 1;
        } else if (i == 0) {
            // A first word too long for the line is cut after nine letters, since shown runs from
            // 0 to 8: "Bartholomeusz Adi" becomes "Bartholom...". Stepping by nextLetter keeps the
            // cut from splitting a letter's bytes.
            for (size_t at = 0; at < word.size() && shown <= kFirstWordCut; ++shown) {
                const size_t next = engine::utf8::nextLetter(word, at);
                result.append(word, at, next - at);
                at = next;
            }
            result += "...";
            nama_pendek[name] = result;
            return result;
        } else if (shown + 1 <= kShortLine) {
            result.append(word, 0, word.empty() ? 0 : engine::utf8::nextLetter(word, 0));
            result += '.';
            nama_pendek[name] = result;
            return result;
        } else {
            result += ' ';
            ++shown;
        }
    }
    return result;
}

// Reads the director's visible size, so the director's own design resolution must be set first.
void MyHelper::SetDesignResolutionSize(engine::Size design) {
    SetDesignResolutionSize(design, engine::Director::instance().getVisibleSize());
}

void MyHelper::SetDesignResolutionSize(engine::Size design, engine::Size frame) {
    DesignResolutionSize = design;
    // A 768 by 1280 design in a visible area of 960 by 1280 gives AddX = 96 and AddY = 0, which
    // centres the design.
    AddX = (frame.width - design.width) * 0.5f;
    AddY = (frame.height - design.height) * 0.5f;
    engine::log("DESIGN RESOLUTION. X: %f, Y: %f", static_cast<double>(AddX), static_cast<double>(AddY));
}

// With those margins, the design point (100, 200) lands at (196, 1080).
engine::Vec2 MyHelper::ToNormal(float x, float y) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    return {x + AddX, visible.height - y - AddY};
}

// No margins here: a child's position counts from its parent, which has already been placed.
engine::Vec2 MyHelper::ToNormal(float x, float y, engine::Size parent) { return {x, parent.height - y}; }

// Stops the actions of everything below the node, at any depth, but leaves the node's own running.
void MyHelper::StopAllChildAction(engine::Node* node) {
    if (!node) return;
    const std::vector<engine::NodePtr> children = node->getChildren();  // held during the walk
    for (const auto& child : children) {
        child->stopAllActions();
        if (child->getChildrenCount() > 0) StopAllChildAction(child.get());
    }
}

// The angle is in radians and turns counter-clockwise with y pointing up: (1, 0) about the origin
// by half of pi gives (0, 1).
engine::Vec2 MyHelper::Rotate(engine::Vec2 p, float angle, engine::Vec2 pivot) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}
