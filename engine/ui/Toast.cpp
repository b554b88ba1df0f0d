/*
 * Builds a message box out of stacked rounded shapes and a label, and lays it over the running
 * scene. Each call logs and records the text, removes a toast that is still alive, sizes the new
 * box from the wrapped text and gives it a timed sequence that ends by removing it. The record and
 * the weak reference to the current toast are shared by all calls; the record grows until it is
 * cleared.
 */
#include "engine/ui/Toast.h"

#include <algorithm>
#include <memory>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

std::vector<std::string> record;
std::weak_ptr<Node> current;  // the toast showing, if any

// The engine's own rounded shape (made in memory, so a toast never waits on a picture file),
// enlarged so its corners are kCornerRadius units round.
constexpr float kCornerRadius = 26;
constexpr float kBorder = 4;
constexpr float kShadowDrop = 5;

NodePtr roundedBox(Size size, Color3 colour, uint8_t opacity) {
    TexturePtr shape = TextureCache::instance().standInShape();
    const float corner = TextureCache::kStandInCorner;
    auto box = shape ? Scale9Sprite::createWithTexture(shape, Rect{corner, corner, shape->size().width - 2 * corner,
                                                                   shape->size().height - 2 * corner})
                     : nullptr;
    if (!box) return Node::create();
    const float k = kCornerRadius / corner;
    // Sized down by k and scaled back up, so the box keeps the requested size while its corners
    // grow. If the shape's corner were 13, k would be 2, and a 300-wide box would be laid out at
    // 150.
    box->setContentSize(Size{size.width / k, size.height / k});
    box->setScale(k);
    box->setAnchorPoint({0.5f, 0.5f});
    box->setColor(colour);
    box->setOpacity(opacity);
    return box;
}

}  // namespace

void Toast::show(const std::string& text, float seconds) {
    record.push_back(text);
    log("toast: %s", text.c_str());
    auto& director = Director::instance();
    if (auto showing = current.lock()) showing->removeFromParent();
    const Size visible = director.getVisibleSize();
    auto label = Label::createWithTTF(text, Label::defaultFont(), 30, Size{}, TextHAlignment::Center);
    // Set before the size is read, since wrapping decides the height. A 1280-wide view allows
    // lines of 1120.
    label->setMaxLineWidth(std::max(200.0f, visible.width - 160));
    const Size textSize = label->getContentSize();
    const Size box{textSize.width + 56, textSize.height + 32};

    auto toast = Node::create();
    toast->setName("toast");
    toast->setContentSize(box);
    toast->setAnchorPoint({0.5f, 0.5f});
    // The anchor is the centre, so using at least the box's height keeps a tall toast's lower edge
    // half its height above the bottom.
    toast->setPosition(visible.width / 2, std::max(box.height, visible.height * 0.12f));
    // Lets the fade run on the parent reach the shapes and the label.
    toast->setCascadeOpacityEnabled(true);
    // The game's brown boards: a soft drop shadow, a dark rim and a warm face.
    const Vec2 centre{box.width / 2, box.height / 2};
    auto shadow = roundedBox(box, Color3{0, 0, 0}, 70);
    shadow->setPosition(centre.x, centre.y - kShadowDrop);
    toast->addChild(shadow);
    auto rim = roundedBox(box, Color3{0x5E, 0x37, 0x0A}, 240);
    rim->setPosition(centre);
    toast->addChild(rim);
    auto face = roundedBox(Size{box.width - 2 * kBorder, box.height - 2 * kBorder}, Color3{0x96, 0x59, 0x11}, 240);
    face->setPosition(centre);
    toast->addChild(face);
    label->setPosition(box.width / 2, box.height / 2);
    toast->addChild(label);
    toast->runAction(Sequence::create(DelayTime::create(seconds), FadeOut::create(0.3f), RemoveSelf::create()));
    // Held weakly, so a toast that has removed itself is not kept alive from here.
    current = toast;
    director.addOverlay(toast);
}

const std::vector<std::string>& Toast::shown() { return record; }

void Toast::clearRecord() { record.clear(); }

}  // namespace engine
