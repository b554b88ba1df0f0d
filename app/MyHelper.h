#pragma once
// Process-wide helpers and values of the game: number texts, the short player name, layout
// conversion from top-left design coordinates, and the values one screen hands to the next.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class MyHelper {
public:
    MyHelper() = delete;

    // --- process-wide values (all start zero or empty) ---
    static engine::Size DesignResolutionSize;
    static float AddX, AddY;
    static int stage;      // chosen subject
    static int soal;       // chosen level within the subject
    static int prevScene;  // marker of the screen just left
    static float tx, ty;   // offsets of the shared scrolling background
    static std::vector<std::vector<int>> data_score;  // solved-level table
    static std::map<std::string, std::string> nama_pendek;  // short-name cache
    static std::string title_piagam_ujian;
    static int main_flappy_count, main_squirrel_count;

    // --- texts ---
    static std::string ToString(int value);
    static std::string ToString(float value);  // %g
    // Exactly `width` characters, the last ones of ToString(value), padded with '0' on the left.
    static std::string ToDigits(int value, int width);
    static std::string ToTime(float seconds);  // hh:mm:ss
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static void split(const std::string& text, char delimiter, std::vector<std::string>& out);
    // A stored date as the player reads it, with the month's Indonesian name: "04 January 2027"
    // and "04-01-2027" both show as "04 Januari 2027". A text that is not such a date shows as
    // it is stored.
    static std::string ToTanggal(const std::string& stored);
    // The name as the main menu shows it (cached).
    static std::string ToNamaPendek(const std::string& name);

    // --- layout ---
    static void SetDesignResolutionSize(engine::Size design);
    static void SetDesignResolutionSize(engine::Size design, engine::Size frame);
    // Top-left design coordinates -> scene coordinates.
    static engine::Vec2 ToNormal(float x, float y);
    static engine::Vec2 ToNormal(float x, float y, engine::Size parent);

    // --- nodes ---
    // Stops every action below `node` (not its own).
    static void StopAllChildAction(engine::Node* node);
    static engine::Vec2 Rotate(engine::Vec2 p, float angle, engine::Vec2 pivot);
};
