/*
 * Turns one touch into a press on one of the child items and, when the finger lifts there, into a
 * call of the item's callback. The listener's handlers share selected_, the item now shown
 * pressed, and taken_, which is set once an interceptor claims the touch for itself, after which
 * no item runs. Each phase is also passed to TouchInterceptor::forward, so a surrounding scroll
 * view can start a drag from a touch that began on an item. The listener is made in build, which
 * create calls; the constructor alone leaves the menu without one.
 */
#include "engine/ui/Menu.h"

#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/TouchInterceptor.h"

namespace engine {

using Phase = TouchInterceptor::Phase;

Menu::Menu() {
    const Size win = Director::instance().getWinSize();
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);
    setCascadeOpacityEnabled(true);
}

MenuPtr Menu::create() { return create({}); }

MenuPtr Menu::create(const std::vector<MenuItemImagePtr>& items) {
    auto menu = std::make_shared<Menu>();
    for (const auto& item : items)
        if (item) menu->addChild(item);
    menu->build();
    return menu;
}

void Menu::build() {
    listener_ = TouchListener::createOneByOne();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& touch) {
        if (!enabled_ || !isVisibleInTree()) return false;
        MenuItemImage* item = itemFor(touch.location);
        if (!item) return false;
        taken_ = false;
        select(item);
        TouchInterceptor::forward(*this, Phase::Began, touch);
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& touch) {
        // The interceptor is asked before the press follows the finger. Its first yes releases the
        // pressed item, and later moves are still forwarded so that the drag goes on.
        if (!taken_ && TouchInterceptor::forward(*this, Phase::Moved, touch)) {
            taken_ = true;
            select(nullptr);
            return;
        }
        if (taken_) {
            TouchInterceptor::forward(*this, Phase::Moved, touch);
            return;
        }
        // The pressed item follows the finger, as on the platform's own menus.
        select(enabled_ ? itemFor(touch.location) : nullptr);
    };
    listener_->onTouchEnded = [this](const Touch& touch) {
        // The callback may drop the last reference to the menu, and taken_ is still written after
        // it.
        auto self = shared_from_this();
        TouchInterceptor::forward(*this, Phase::Ended, touch);
        // Locked before select(nullptr), which clears selected_; the strong pointer also keeps the
        // item alive up to activate.
        auto item = std::static_pointer_cast<MenuItemImage>(selected_.lock());
        select(nullptr);
        // Forwarding and unselecting run other code first, so the item must still be a child of
        // this menu to be activated.
        if (!taken_ && enabled_ && item && item->getParent() == this) item->activate();
        taken_ = false;
    };
    listener_->onTouchCancelled = [this](const Touch& touch) {
        auto self = shared_from_this();
        TouchInterceptor::forward(*this, Phase::Cancelled, touch);
        select(nullptr);
        taken_ = false;
    };
    addTouchListener(listener_);
}

MenuItemImage* Menu::itemFor(Vec2 world) const {
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // front to back
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItemImage* item) {
    auto current = std::static_pointer_cast<MenuItemImage>(selected_.lock());
    // Moves within the same item end here, without setting its picture again.
    if (current.get() == item) return;
    if (current) current->unselected();
    selected_.reset();
    if (item) {
        item->selected();
        selected_ = item->shared_from_this();
    }
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in the middle of a touch also drops the press, so lifting the finger finds no item
    // to run.
    if (!enabled_) select(nullptr);
}

void Menu::setSwallowTouches(bool on) {
    if (listener_) listener_->setSwallowTouches(on);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at minus one padding leaves one gap fewer than there are items. Two items 100 wide
    // with padding 20 give 220, so x starts at -110 and the centres land at -60 and 60.
    float width = -padding;
    for (const auto& c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (const auto& c : getChildren()) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (const auto& c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    // y grows upwards, so the first child is placed at the top: heights 40 and 60 with padding 10
    // put the centres at 35 and -25.
    float y = height / 2;
    for (const auto& c : getChildren()) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

std::string Menu::describe() const { return "Menu(" + std::to_string(getChildrenCount()) + " items)"; }

}  // namespace engine
