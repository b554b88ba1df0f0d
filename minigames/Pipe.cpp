/*
 * SpawnPipe places two posts and a thin gate just past the right edge; update slides them left and
 * drops them beyond the left edge. The three vectors run in parallel: entry i of each belongs to
 * the same pair, so they must grow and shrink together. The bodies are static, so it is update,
 * not the physics, that moves them.
 */
#include "minigames/Pipe.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

const PhysicsMaterial kMaterial{0.1f, 0.5f, 0.5f};
constexpr float kLowestShare = 0.5f, kHighestShare = 0.9f;

std::shared_ptr<PhysicsBody> staticBox(Size size, uint32_t label) {
    auto body = PhysicsBody::createBox(size, kMaterial);
    body->setDynamic(false);
    body->setCollisionBitmask(label);
    body->setContactTestBitmask(1);
    return body;
}

}  // namespace

Pipe::Pipe()
    : visibleSize_(Director::instance().getVisibleSize()), visibleOrigin_(Director::instance().getVisibleOrigin()) {}

// The draw is divided by 2^31 and then clamped, not rescaled: 1610612736 gives 0.75, while 0 gives
// 0.5.
float Pipe::gapShare(int32_t draw) {
    const double r = static_cast<double>(draw) / 2147483648.0;
    return std::clamp(static_cast<float>(r), kLowestShare, kHighestShare);
}

void Pipe::SpawnPipe(Node* batch, Node* layer) {
    if (!started_) {
        started_ = true;
        return;
    }
    if (!batch || !layer) return;
    auto upper = Sprite::create("flappy/obstacle.png");
    auto lower = Sprite::create("flappy/obstacle.png");
    if (!upper || !lower) return;
    const float r = gapShare(Random::draw31());
    const float free = visibleSize_.height - kGround;
    const Size post = upper->getContentSize();
    const float d = post.height;

    // The turned post's lower edge lies at r * free + kGround. With a visible height of 1000 and r
    // = 0.5 that is 383.5 + 233 = 616.5, and the lower post's top edge lies 320 below it, at
    // 296.5.
    upper->setRotation(180);
    upper->setPosition(visibleSize_.width + post.width + visibleOrigin_.x, r * free + kGround + d / 2);
    lower->setPosition(upper->getPositionX(), upper->getPositionY() - kGap - d);
    upper->setPhysicsBody(staticBox(post, kObstacle));
    lower->setPhysicsBody(staticBox(post, kObstacle));
    batch->addChild(upper);
    batch->addChild(lower);

    auto gate = Node::create();
    gate->setPosition(upper->getPositionX(), upper->getPositionY() - d / 2 - kGap / 2);
    gate->setPhysicsBody(staticBox({1, kGap}, kGate));
    layer->addChild(gate);

    upper_.push_back(upper);
    lower_.push_back(lower);
    gates_.push_back(gate);
}

void Pipe::update(float dt) {
    const float step = kSpeed * dt;
    for (size_t i = 0; i < upper_.size();) {
        for (Node* node : {static_cast<Node*>(upper_[i].get()), static_cast<Node*>(lower_[i].get()), gates_[i].get()})
            node->setPositionX(node->getPositionX() - step);
        if (upper_[i]->getPositionX() < -upper_[i]->getContentSize().width) {
            upper_[i]->removeFromParent();
            lower_[i]->removeFromParent();
            gates_[i]->removeFromParent();
            // The index stays put after an erase because the next pair has moved into slot i;
            // advancing would leave that pair unmoved this frame.
            upper_.erase(upper_.begin() + static_cast<std::ptrdiff_t>(i));
            lower_.erase(lower_.begin() + static_cast<std::ptrdiff_t>(i));
            gates_.erase(gates_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
