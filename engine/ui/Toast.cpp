#include "engine/ui/Toast.h"

#include <algorithm>
#include <memory>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

std::vector<std::string> record;
std::weak_ptr<Node> current;  // the toast showing, if any

}  // namespace

void Toast::show(const std::string& text, float seconds) {
    record.push_back(text);
    log("toast: %s", text.c_str());
    auto& director = Director::instance();
    if (auto showing = current.lock()) showing->removeFromParent();
    const Size visible = director.getVisibleSize();
    auto label = Label::createWithTTF(text, Label::defaultFont(), 30, Size{}, TextHAlignment::Center);
    label->setMaxLineWidth(std::max(200.0f, visible.width - 160));
    const Size textSize = label->getContentSize();
    const Size box{textSize.width + 56, textSize.height + 32};

    auto toast = Node::create();
    toast->setName("toast");
    toast->setContentSize(box);
    toast->setAnchorPoint({0.5f, 0.5f});
    toast->setPosition(visible.width / 2, std::max(box.height, visible.height * 0.12f));
    toast->setCascadeOpacityEnabled(true);
    auto back = DrawNode::create();
    back->drawSolidRect({0, 0}, {box.width, box.height}, Color4(40, 30, 20, 220));
    toast->addChild(back);
    label->setPosition(box.width / 2, box.height / 2);
    toast->addChild(label);
    toast->runAction(Sequence::create(DelayTime::create(seconds), FadeOut::create(0.3f), RemoveSelf::create()));
    current = toast;
    director.addOverlay(toast);
}

const std::vector<std::string>& Toast::shown() { return record; }

void Toast::clearRecord() { record.clear(); }

}  // namespace engine
