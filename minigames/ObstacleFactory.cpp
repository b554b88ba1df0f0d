/*
 * Builds columns of thorn sprites with fixed physics bodies whose outlines come from MyBodyParser.
 * Each thorn is held both by its layer and by a shared list, and recolouring and removal work
 * through that list. Because the factory outlives scenes, thorns stay in the list until Clear or
 * ClearBelow drops them.
 */
#include "minigames/ObstacleFactory.h"

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "minigames/BirdClimb.h"
#include "minigames/MyBodyParser.h"

using namespace engine;

namespace {

constexpr float kSpacing = 80;
constexpr uint32_t kThornValue = 2;
const PhysicsMaterial kMaterial{0.1f, 0.5f, 0.5f};

}  // namespace

ObstacleFactory* ObstacleFactory::getInstance() {
    static ObstacleFactory* instance = new ObstacleFactory();
    return instance;
}

void ObstacleFactory::GenerateObstacle(Node* layer, int side, int count, float y0, float& lastY) {
    if (!layer) return;
    MyBodyParser* parser = MyBodyParser::getInstance();
    // Read again on every call; if that fails, the parser keeps its earlier document and the
    // outline can still be found there.
    parser->parseJsonFile("data.json");
    const float width = Director::instance().getVisibleSize().width;
    for (int i = 0; i < count; ++i) {
        auto thorn = Sprite::create("birdclimb/duri.png");
        if (!thorn) break;
        auto body = parser->bodyFromJson(thorn.get(), "duri", kMaterial);
        if (!body || body->getShapes().empty()) {
            // Every thorn uses the same picture and outline, so the first failure ends the loop.
            log("ObstacleFactory: no outline duri, the thorn is left out");
            break;
        }
        body->setDynamic(false);
        body->setCollisionBitmask(kThornValue);
        body->setContactTestBitmask(1);
        thorn->setPhysicsBody(body);
        thorn->setColor(BirdClimb::current_color);
        const float half = thorn->getContentSize().width / 2;
        const float y = y0 + kSpacing * static_cast<float>(i);
        if (side == 0) {
            thorn->setPosition(half, y);
        } else {
            thorn->setPosition(width - half, y);
            thorn->setRotation(180);
        }
        layer->addChild(thorn);
        thorns_.push_back(std::move(thorn));
    }
    // Worked out from count, not from the thorns actually placed: y0 = 100 and count = 3 give 260.
    // A null layer returns earlier and leaves lastY unchanged.
    lastY = y0 + kSpacing * static_cast<float>(count - 1);
}

void ObstacleFactory::ChangeColor() {
    // BirdClimb::current_color must be set before this call.
    for (const auto& thorn : thorns_) thorn->setColor(BirdClimb::current_color);
}

void ObstacleFactory::Clear() {
    for (const auto& thorn : thorns_) thorn->removeFromParent();
    thorns_.clear();
}

void ObstacleFactory::ClearBelow(float y) {
    std::erase_if(thorns_, [y](const std::shared_ptr<Sprite>& thorn) {
        // The margin is a full height above the thorn's position: for y = 500 and height 60, a
        // thorn at 430 goes (490) and one at 445 stays (505).
        if (thorn->getPositionY() + thorn->getContentSize().height >= y) return false;
        thorn->removeFromParent();
        return true;
    });
}
