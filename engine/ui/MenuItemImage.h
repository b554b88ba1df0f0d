#pragma once
// One picture item of a Menu: a normal, a pressed (selected) and a disabled picture, and the
// callback the menu runs when the item is tapped. A missing pressed or disabled picture falls
// back to the normal one. Opacity and colour pass on to the pictures, so tinting or fading
// the item tints or fades what is shown. The anchor starts at the centre.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItemImage;
using MenuItemImagePtr = std::shared_ptr<MenuItemImage>;

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    MenuItemImage();
    // Null (and one warning) when the normal picture is missing.
    static MenuItemImagePtr create(const std::string& normal, const std::string& selected, Callback callback);
    static MenuItemImagePtr create(const std::string& normal, const std::string& selected,
                                   const std::string& disabled, Callback callback);

    // Change the pictures at run time; a missing file keeps the picture shown before.
    bool setNormalImage(const std::string& file);
    bool setSelectedImage(const std::string& file);
    bool setDisabledImage(const std::string& file);
    const std::string& normalFile() const { return files_[0]; }
    const std::string& selectedFile() const { return files_[1]; }
    // The picture shown now.
    Sprite* picture() const { return picture_.get(); }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // Used by the menu.
    void selected();
    void unselected();
    void activate();
    // True when the world point is on the item (and not clipped away by a scrolling parent).
    bool containsWorldPoint(Vec2 world) const;

    std::string describe() const override;

private:
    bool setImage(int which, const std::string& file);
    void showState();

    std::string files_[3];  // normal, selected, disabled ("" = as normal)
    std::shared_ptr<Sprite> picture_;
    Callback callback_;
    bool enabled_ = true, selected_ = false;
};

}  // namespace engine
