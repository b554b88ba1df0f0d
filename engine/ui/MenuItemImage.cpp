/*
 * Shows three states through one child sprite whose texture is swapped. The flags enabled_ and
 * selected_ choose an entry of files_, and showState loads it and gives the item the picture's
 * size, so changes of state or file must end there. The menu drives the press through selected and
 * unselected, and runs the callback through activate.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchInterceptor.h"

namespace engine {

MenuItemImage::MenuItemImage() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

MenuItemImagePtr MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImagePtr MenuItemImage::create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, Callback callback) {
    auto item = std::make_shared<MenuItemImage>();
    item->picture_ = Sprite::create(normal);
    // An item whose picture cannot be read still shows and works (it may be the only way on).
    const bool standIn = !item->picture_ && !normal.empty();
    if (standIn) {
        item->picture_ = Scale9Sprite::standIn(normal, Button::kStandInSize);
        if (item->picture_) item->picture_->setColor(Button::kStandInColor);
    }
    // Reached without a picture when the normal name is empty, or when the replacement could not
    // be made either.
    if (!item->picture_) return nullptr;
    item->files_[0] = normal;
    // With its lower left corner on the item's origin, the picture covers exactly the item's own
    // area.
    item->picture_->setAnchorPoint({0, 0});
    item->addChild(item->picture_);
    // With a replacement picture the other two names stay empty, so pressing or disabling the item
    // picks the normal name again.
    if (!standIn) {
        item->setImage(1, selected);
        item->setImage(2, disabled);
    }
    item->callback_ = std::move(callback);
    item->showState();
    return item;
}

// The normal picture refuses an empty or missing file and returns false. For the other two, either
// one empties the entry, which then falls back to the normal picture, and the result is true.
bool MenuItemImage::setImage(int which, const std::string& file) {
    if (!file.empty() && !FileUtils::instance().isFileExist(file)) {
        FileUtils::instance().fullPathFor(file);  // the lookup logs the missing file
        if (which == 0) return false;
        files_[which].clear();
    } else if (which == 0 && file.empty()) {
        return false;
    } else {
        files_[which] = file;
    }
    showState();
    return true;
}

bool MenuItemImage::setNormalImage(const std::string& file) { return setImage(0, file); }
bool MenuItemImage::setSelectedImage(const std::string& file) { return setImage(1, file); }
bool MenuItemImage::setDisabledImage(const std::string& file) { return setImage(2, file); }

void MenuItemImage::showState() {
    if (!picture_) return;
    // Disabled wins over pressed.
    const int which = !enabled_ ? 2 : selected_ ? 1 : 0;
    const std::string& file = files_[which].empty() ? files_[0] : files_[which];
    // The texture is set only when the name differs, but the size is taken over each time, which
    // also gives a new item its first size.
    if (picture_->getFileName() != file) picture_->setTexture(file);
    setContentSize(picture_->getContentSize());
}

void MenuItemImage::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Otherwise an item disabled while pressed would come back pressed when enabled again.
    if (!enabled_) selected_ = false;
    showState();
}

void MenuItemImage::selected() {
    selected_ = true;
    showState();
}

void MenuItemImage::unselected() {
    selected_ = false;
    showState();
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    auto self = shared_from_this();  // the callback may remove the item
    // Run from a copy, since the callback may call setCallback and so replace the function that is
    // running.
    auto callback = callback_;
    callback(this);
}

bool MenuItemImage::containsWorldPoint(Vec2 world) const {
    return hitTest(world) && TouchInterceptor::shownThroughAncestors(*this, world);
}

std::string MenuItemImage::describe() const { return "MenuItemImage(" + files_[0] + ")"; }

}  // namespace engine
