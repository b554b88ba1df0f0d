#pragma once
// A menu of picture items. Its own origin is where its items are placed from: it starts as
// large as the design area and centred on it, so an item at (0, 0) sits in the middle of the
// screen until the menu is moved (menus are usually put at (0, 0) of their parent). The menu
// claims and swallows a touch that begins on an enabled item; the item under the finger is
// shown pressed and its callback runs when the finger lifts on it. A disabled menu takes no
// touches at all.
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/MenuItemImage.h"

namespace engine {

class TouchListener;
class Menu;
using MenuPtr = std::shared_ptr<Menu>;

class Menu : public Node {
public:
    Menu();
    static MenuPtr create();
    static MenuPtr create(const std::vector<MenuItemImagePtr>& items);

    void addItem(MenuItemImagePtr item) { addChild(std::move(item)); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool on);

    // Lines the items up along x (or y) centred on the menu origin, `padding` apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    std::string describe() const override;

private:
    void build();
    MenuItemImage* itemFor(Vec2 world) const;
    void select(MenuItemImage* item);

    std::shared_ptr<TouchListener> listener_;
    std::weak_ptr<Node> selected_;
    bool enabled_ = true;
    bool taken_ = false;
};

}  // namespace engine
