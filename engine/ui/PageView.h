#pragma once
// Horizontal pages, each as large as the view. A swipe turns to the next or previous page
// when it went past the turning distance or was a quick flick, and otherwise goes back; the
// view always comes to rest exactly on a page. The current index changes as soon as a turn
// starts; the listener hears of it once the page has arrived. A notch of the wheel (down or
// right for the next page) turns one page; more notches during the turn are let go, so a
// touchpad's long swipe turns one page, not many.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class PageView;
using PageViewPtr = std::shared_ptr<PageView>;

class PageView : public ScrollView {
public:
    enum class EventType { TurningPage };
    using PageListener = std::function<void(PageView*, EventType)>;

    // A turn by code or by release takes this long.
    static constexpr float kTurnSeconds = 0.3f;
    // A release faster than this (design units per second) turns the page whatever the distance.
    static constexpr float kFlickSpeed = 500.0f;

    PageView();
    static PageViewPtr create();

    void setContentSize(Size size) override;

    // The page becomes the view's size and takes the next place to the right.
    void addPage(NodePtr page);
    void insertPage(NodePtr page, size_t index);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    const std::vector<NodePtr>& getPages() const { return pages_; }
    Node* getPage(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }
    size_t getPageCount() const { return pages_.size(); }

    // Index of the page shown, or being turned to.
    int getCurrentPageIndex() const { return current_; }
    // Shows the page at once.
    void setCurrentPageIndex(int index);
    // Turns to the page over `seconds` (kTurnSeconds when negative). Out of range is clamped.
    void scrollToPage(int index, float seconds = -1);
    // A turn happens once a drag has gone this far (design units; 0 = half a page).
    void setCustomScrollThreshold(float distance) { threshold_ = distance; }

    void addEventListener(PageListener listener) { pageListener_ = std::move(listener); }

    std::string describe() const override;

protected:
    void handleRelease(Vec2 velocity) override;
    bool handleWheel(Vec2 steps) override;
    void onAutoScrollEnded() override;

private:
    void layoutPages();
    float pageWidth() const { return getContentSize().width; }

    std::vector<NodePtr> pages_;
    int current_ = 0;
    int reported_ = 0;  // the index the listener last heard of
    float threshold_ = 0;
    float wheel_ = 0;  // notches towards the next page not yet turned
    PageListener pageListener_;
};

}  // namespace engine
