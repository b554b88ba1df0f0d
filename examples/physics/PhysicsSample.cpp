/*
 * Builds a physics scene in which five balls drop inside a walled box with a floor and a shelf.
 * The bodies' collision bitmasks double as labels, and the contact handler reads them to let some
 * balls through the shelf. Each visible shape is drawn by a helper and given a body of the same
 * size, so picture and collision shape coincide only while the two sizes are kept equal.
 */
#include "examples/physics/PhysicsSample.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

// Collision values, used as labels by the shelf's handler.
constexpr uint32_t kSolid = 1;
// The handler compares these values with ==, so a body carrying a combination such as kSolid |
// kGhost would match neither label.
constexpr uint32_t kGhost = 2;
constexpr uint32_t kShelf = 4;

DrawNodePtr boxNode(Size size, Color4F color) {
    auto node = DrawNode::create();
    node->setContentSize(size);
    // The box is drawn from (0, 0) to its size, so the centred anchor makes the node's position
    // the middle of the picture, where the body is expected too.
    node->setAnchorPoint({0.5f, 0.5f});
    node->drawSolidRect({0, 0}, {size.width, size.height}, color);
    return node;
}

DrawNodePtr ballNode(float radius, Color4F color) {
    auto node = DrawNode::create();
    // The circle's centre (radius, radius) is the middle of this content size, so the picture
    // turns about its own centre.
    node->setContentSize({2 * radius, 2 * radius});
    node->setAnchorPoint({0.5f, 0.5f});
    node->drawSolidCircle({radius, radius}, radius, 32, color);
    // A spoke shows the ball turning.
    node->drawLine({radius, radius}, {2 * radius, radius}, Color4F(0, 0, 0, 0.6f), 2);
    return node;
}

std::shared_ptr<PhysicsBody> staticBox(Size size, PhysicsMaterial material) {
    auto body = PhysicsBody::createBox(size, material);
    // A body that isn't dynamic stays where it is placed, instead of falling with the balls.
    body->setDynamic(false);
    return body;
}

}  // namespace

std::shared_ptr<Scene> makePhysicsSample() {
    auto scene = PhysicsScene::create({0, -980});
    scene->setName("PhysicsSample");
    const Size win = Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    scene->addChild(ColorLayer::create(Color4{24, 28, 40, 255}, w, h));

    // Walls around the visible area.
    auto walls = Node::create();
    walls->setContentSize(win);
    walls->setAnchorPoint({0.5f, 0.5f});
    walls->setPosition({w / 2, h / 2});
    walls->setPhysicsBody(PhysicsBody::createEdgeBox(win, PhysicsMaterial{1, 1, 0.3f}, 6));
    scene->addChild(walls);

    // Floor: a little lively, so that the 1.5 ball gains a bit on every bounce.
    auto floor = boxNode({w, 60}, Color4F(0.35f, 0.55f, 0.35f, 1));
    floor->setPosition({w / 2, 30});
    // The second material value is restitution. Multiplied by the bouncer's 1.5 it gives 0.7 * 1.5
    // = 1.05, just above 1; lowering it to 0.6 would give 0.9.
    floor->setPhysicsBody(staticBox({w, 60}, PhysicsMaterial{1, 0.7f, 0.6f}));
    scene->addChild(floor);

    // The shelf refuses ghosts.
    auto shelf = boxNode({w * 0.6f, 24}, Color4F(0.8f, 0.8f, 0.85f, 1));
    // The shelf reaches from 0.15 to 0.75 of the width. The red and blue balls start above it at
    // 0.25 to 0.60, while the yellow one at 0.88 misses it and drops to the floor.
    shelf->setPosition({w * 0.45f, h * 0.45f});
    auto shelfBody = staticBox({w * 0.6f, 24}, PhysicsMaterial{1, 0.3f, 0.8f});
    shelfBody->setCollisionBitmask(kShelf);
    shelfBody->setContactTestBitmask(1);
    shelf->setPhysicsBody(shelfBody);
    scene->addChild(shelf);

    struct BallSetup {
        float x, y, radius, restitution;
        uint32_t label;
        Color4F color;
        const char* name;
    };
    const BallSetup balls[] = {
        {0.25f, 0.80f, 30, 0.4f, kSolid, Color4F(0.9f, 0.3f, 0.25f, 1), "solid1"},
        {0.45f, 0.90f, 26, 0.4f, kGhost, Color4F(0.3f, 0.5f, 0.95f, 1), "ghost1"},
        {0.60f, 0.75f, 34, 0.5f, kSolid, Color4F(0.9f, 0.3f, 0.25f, 1), "solid2"},
        {0.35f, 0.65f, 22, 0.4f, kGhost, Color4F(0.3f, 0.5f, 0.95f, 1), "ghost2"},
        {0.88f, 0.70f, 28, 1.5f, kSolid, Color4F(0.95f, 0.85f, 0.2f, 1), "bouncer"},
    };
    for (const BallSetup& b : balls) {
        auto node = ballNode(b.radius, b.color);
        node->setName(b.name);
        node->setPosition({w * b.x, h * b.y});
        auto body = PhysicsBody::createCircle(b.radius, PhysicsMaterial{1, b.restitution, 0.5f});
        body->setCollisionBitmask(b.label);
        body->setContactTestBitmask(1);
        node->setPhysicsBody(body);
        scene->addChild(node);
    }

    auto listener = PhysicsContactListener::create();
    listener->onContactBegin = [](PhysicsContact& contact) {
        uint32_t a = contact.getShapeA()->getBody()->getCollisionBitmask();
        uint32_t b = contact.getShapeB()->getBody()->getCollisionBitmask();
        // Either body can come as shape A, so both orders are tested. For ghost1 on the shelf the
        // values are 2 and 4 and the handler returns false, which refuses the contact; solid1
        // gives 1 and 4, and the contact stands.
        bool ghostMeetsShelf = (a == kGhost && b == kShelf) || (a == kShelf && b == kGhost);
        return !ghostMeetsShelf;
    };
    scene->addContactListener(listener);
    return scene;
}
