/*
 * Lays out a centred row of hearts. addLives creates them hidden from no one yet and without an x;
 * showLives must then run, and again whenever the count changes, since both x and visibility
 * depend on it.
 */
#include "practice/Lives.h"

#include "engine/render/Sprite.h"

namespace practice {

float lifeX(int k, int lives, float centre) {
    // An even count has no heart in the middle, so it moves over by half a heart.
    const float even = lives % 2 == 0 ? kLifeSpacing / 2 : 0;
    // With spacing 74, five lives start at centre - 148; four start at centre - 148 + 37 = centre
    // - 111 and end at centre + 111.
    return centre - static_cast<float>(lives / 2) * kLifeSpacing +
           kLifeSpacing * static_cast<float>(k) + even;
}

std::vector<engine::Sprite*> addLives(engine::Node& parent, float y, int z) {
    std::vector<engine::Sprite*> hearts;
    for (int k = 0; k < kMaxLives; ++k) {
        auto heart = engine::Sprite::create("level/life.png");
        if (!heart) continue;
        heart->setPositionY(y);
        // The raw pointer stays valid only while the parent keeps the heart.
        hearts.push_back(heart.get());
        parent.addChild(heart, z);
    }
    return hearts;
}

void showLives(const std::vector<engine::Sprite*>& hearts, int lives, float centre) {
    for (size_t k = 0; k < hearts.size(); ++k) {
        const int i = static_cast<int>(k);
        hearts[k]->setPositionX(lifeX(i, lives, centre));
        hearts[k]->setVisible(i < lives);
    }
}

}  // namespace practice
