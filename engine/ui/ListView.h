#pragma once
// A vertical list: items stand one under another from the top of the list, `itemsMargin`
// apart, and scroll as in a scroll view. Items are placed by their content size and anchor
// (their scale is left out, so items that grow in from scale 0 keep their places). The inner
// container is as tall as the items, and at least as tall as the view.
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListView;
using ListViewPtr = std::shared_ptr<ListView>;

class ListView : public ScrollView {
public:
    enum class Gravity { Left, Center, Right };

    ListView();
    static ListViewPtr create();

    void setContentSize(Size size) override;

    void pushBackCustomItem(NodePtr item);
    void insertCustomItem(NodePtr item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<NodePtr>& getItems() const { return items_; }
    Node* getItem(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // Position of `item` in the list, or -1.
    int getIndex(const Node* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    // Places the items again (after an item changed its size).
    void doLayout();

    std::string describe() const override;

private:
    std::vector<NodePtr> items_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::Left;
};

}  // namespace engine
