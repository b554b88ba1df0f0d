/*
 * Keeps the items twice: in items_, which sets their order, and as children of the scrolled inner
 * container. Each change of items, margin, gravity or view size ends in doLayout, which places the
 * whole list anew from the top down. Scrolling moves just the container, so it needs no new
 * layout.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ListView::ListView() { setDirection(Direction::Vertical); }

ListViewPtr ListView::create() { return std::make_shared<ListView>(); }

void ListView::setContentSize(Size size) {
    // The base resizes first, since doLayout reads the new view width and height.
    ScrollView::setContentSize(size);
    doLayout();
}

void ListView::pushBackCustomItem(NodePtr item) { insertCustomItem(std::move(item), items_.size()); }

void ListView::insertCustomItem(NodePtr item, size_t index) {
    if (!item) return;
    index = std::min(index, items_.size());
    // Here the tree gets its own copy of the pointer; the move into items_ must come after, or
    // addChild would be handed an empty one.
    ScrollView::addChild(item);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    doLayout();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    items_[index]->removeFromParent();
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    doLayout();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    for (auto& item : items_) item->removeFromParent();
    items_.clear();
    doLayout();
}

int ListView::getIndex(const Node* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

void ListView::doLayout() {
    float total = 0;
    // The margin is added before each item but the first: heights 40 and 60 with margin 10 give
    // 110.
    for (size_t i = 0; i < items_.size(); ++i) total += items_[i]->getContentSize().height + (i ? margin_ : 0);
    const Size view = getContentSize();
    setInnerContainerSize({view.width, total});
    // Read back, because a short list is raised to the view's height: 110 in a view of 200 gives
    // 200, and a first item 40 high spans 160 to 200.
    const Size inner = getInnerContainerSize();
    float top = inner.height;
    for (const auto& item : items_) {
        const Size s = item->getContentSize();
        const Vec2 a = item->getAnchorPoint();
        float left = 0;
        if (gravity_ == Gravity::Center) left = (inner.width - s.width) / 2;
        else if (gravity_ == Gravity::Right) left = inner.width - s.width;
        item->setPosition(left + a.x * s.width, top - s.height + a.y * s.height);
        top -= s.height + margin_;
    }
}

std::string ListView::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "ListView(%zu items)", items_.size());
    return buf;
}

}  // namespace engine
