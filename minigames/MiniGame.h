#pragma once
// What the rest-break games share: turning the screen for the landscape games and back, the
// star rule of a finished game, and the spacing of the sounds that contacts start.
#include <map>
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace minigame {

// Landscape design 1280 x 768 before basketball or soccer. The frame is turned only when it
// is not landscape already, so a second call changes nothing.
void toLandscape();
// Back to the portrait design 768 x 1280 and the host's portrait, the same way.
void toPortrait();

// Stars for a final score: none for nothing, one below 40, two up to 80, three above.
int starsFor(int score);

// The sounds that physics contacts start. A ball settling on the ground touches it again and
// again, sometimes twice in a frame; each touch sounding would stack copies of one effect that
// click and clip. So an effect that started less than kGap ago on the game's clock does not
// start again.
class ContactSounds {
public:
    static constexpr double kGap = 0.08;
    // The effect's id, or -1 when it is too soon (or it cannot be played).
    int play(const std::string& file, float pitch = 1, float gain = 1);

private:
    std::map<std::string, double> started_;
};

// A sprite of `file` on `parent`, or null when the picture is missing (already logged).
engine::Sprite* addPicture(engine::Node& parent, const std::string& file, float x, float y, int z = 0);

}  // namespace minigame
