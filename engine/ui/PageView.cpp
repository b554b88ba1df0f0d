/*
 * Lays pages side by side in the scroll view's inner container, so that page i is shown when the
 * container stands at -i times the page width. Drags run in the base class; its release and wheel
 * hooks are overridden here to choose a target page and hand it to scrollToPage. current_ changes
 * when a turn starts and reported_ when it ends, and the difference between them tells
 * onAutoScrollEnded whether the listener has news.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

PageView::PageView() {
    setDirection(Direction::Horizontal);
    setBounceEnabled(true);
    setInertiaScrollEnabled(false);
    setScrollBarEnabled(false);
}

PageViewPtr PageView::create() { return std::make_shared<PageView>(); }

void PageView::setContentSize(Size size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

void PageView::addPage(NodePtr page) { insertPage(std::move(page), pages_.size()); }

void PageView::insertPage(NodePtr page, size_t index) {
    if (!page) return;
    index = std::min(index, pages_.size());
    ScrollView::addChild(page);
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), std::move(page));
    layoutPages();
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) return;
    pages_[index]->removeFromParent();
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    layoutPages();
    // The index is kept where possible: on page 1 of 3, removing page 1 shows the old page 2, and
    // removing the last page steps back by one. With no pages left the call returns at once.
    setCurrentPageIndex(std::min(current_, static_cast<int>(pages_.size()) - 1));
}

void PageView::removeAllPages() {
    for (auto& page : pages_) page->removeFromParent();
    pages_.clear();
    layoutPages();
    current_ = reported_ = 0;
}

void PageView::layoutPages() {
    const Size view = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node& page = *pages_[i];
        page.setContentSize(view);
        const Vec2 a = page.getAnchorPoint();
        page.setPosition(static_cast<float>(i) * view.width + a.x * view.width, a.y * view.height);
    }
    // Setting the container size clamps its position, so x is saved first; with bouncing on, a
    // pull past an end is then put back as it was.
    const Vec2 keep = getInnerContainerPosition();
    // Counting at least one page keeps the container as wide as the view when the list is empty.
    setInnerContainerSize({view.width * static_cast<float>(std::max<size_t>(1, pages_.size())), view.height});
    setInnerContainerPosition({keep.x, 0});
}

void PageView::setCurrentPageIndex(int index) {
    if (pages_.empty()) return;
    // A turn still running would otherwise pull the content back to its old target in the next
    // update.
    stopAutoScroll();
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    setInnerContainerPosition({-pageWidth() * static_cast<float>(current_), 0});
    // Marks the page as already reported, so a jump by code doesn't call the listener.
    reported_ = current_;
}

void PageView::scrollToPage(int index, float seconds) {
    if (pages_.empty()) return;
    // reported_ is left behind on purpose; onAutoScrollEnded compares the two when the page
    // arrives.
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    startAutoScroll({-pageWidth() * static_cast<float>(current_), 0}, seconds < 0 ? kTurnSeconds : seconds, true);
}

void PageView::handleRelease(Vec2 velocity) {
    if (pages_.empty() || pageWidth() <= 0) return;
    // How far the content stands from the current page, positive towards the next one.
    const float offset = -getInnerContainerPosition().x - pageWidth() * static_cast<float>(current_);
    const float threshold = threshold_ > 0 ? threshold_ : pageWidth() / 2;
    int target = current_;
    // A flick counts only towards the side the content already stands on; flicked back the other
    // way, the distance decides. Negative velocity is a finger moving left, towards the next page.
    if (velocity.x < -kFlickSpeed && offset > 0) target = current_ + 1;
    else if (velocity.x > kFlickSpeed && offset < 0) target = current_ - 1;
    else if (std::abs(offset) >= threshold) {
        // Released far away (several pages dragged): the nearest page.
        const float exact = -getInnerContainerPosition().x / pageWidth();
        // Goes at least one page, even when rounding says none. With width 300, page 0 and
        // threshold 100, a container at -120 gives 0.4, which rounds to 0 and is raised to 1; at
        // -700 it gives page 2.
        target = static_cast<int>(offset > 0 ? std::max(std::floor(exact + 0.5f), static_cast<float>(current_ + 1))
                                             : std::min(std::ceil(exact - 0.5f), static_cast<float>(current_ - 1)));
    }
    // Also called when the target is the current page, which brings the content back; a target
    // beyond either end is clamped there.
    scrollToPage(target);
}

bool PageView::handleWheel(Vec2 steps) {
    if (pages_.size() < 2) return false;
    if (isDragging() || isAutoScrolling()) {
        wheel_ = 0;
        return true;
    }
    const float forward = steps.x - steps.y;
    if ((forward > 0) != (wheel_ > 0)) wheel_ = 0;  // turned the other way: start counting again
    // Touchpads send parts of a notch: 0.4 three times makes 1.2 and turns one page, and the rest
    // is dropped.
    wheel_ += forward;
    if (std::abs(wheel_) < 1) return true;
    const int target = current_ + (wheel_ > 0 ? 1 : -1);
    wheel_ = 0;
    // At the first or last page nothing turns, yet the wheel still counts as used.
    if (target >= 0 && target < static_cast<int>(pages_.size())) scrollToPage(target);
    return true;
}

void PageView::onAutoScrollEnded() {
    // Content that merely came back to its page is no news.
    if (current_ == reported_) return;
    // Updated before the call, so a listener that starts another turn isn't undone by it. The
    // copies below keep the view and the function alive if the listener drops or replaces them.
    reported_ = current_;
    if (!pageListener_) return;
    auto self = shared_from_this();
    auto listener = pageListener_;
    listener(this, EventType::TurningPage);
}

std::string PageView::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "PageView(page %d of %zu)", current_ + 1, pages_.size());
    return buf;
}

}  // namespace engine
