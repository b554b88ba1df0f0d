#pragma once
// The row of hearts the level grid and the play screen share: five pictures, of which the
// first `lives` show, centred on the screen's middle.
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace practice {

constexpr int kMaxLives = 5;
constexpr float kLifeSpacing = 74;
// A lost heart pops and fades out; then the row closes up.
constexpr float kHeartLostSeconds = 0.4f, kRowCloseSeconds = 0.3f;

// Where heart `k` sits when `lives` hearts show, centred on `centre`.
float lifeX(int k, int lives, float centre);

// Five hearts on `parent` at height `y` (missing pictures are left out).
std::vector<engine::Sprite*> addLives(engine::Node& parent, float y, int z);
// Places the hearts for `lives` and hides those beyond, at once.
void showLives(const std::vector<engine::Sprite*>& hearts, int lives, float centre);
// One of `lives` hearts is lost: the last one pops and fades out, then the others slide to
// their places for one heart fewer.
void loseHeart(const std::vector<engine::Sprite*>& hearts, int lives, float centre);

}  // namespace practice
