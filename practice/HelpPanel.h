#pragma once
// The panel the lamp opens: ways to earn more help. The offer layer lists a video (5), the
// maker's social page (10, once) and the follow page (10, once); the reward layer thanks the
// player for a watched video and offers more. The count bar shows the helps owned.
#include <functional>
#include <memory>

#include "app/GrownUpCheck.h"
#include "app/Screen.h"

namespace engine {
class Label;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

namespace practice {

class HelpCount;

class HelpPanel {
public:
    // The rows of the offer layer.
    static constexpr int kVideoRow = 0, kLikeRow = 1, kFollowRow = 2, kRows = 3;

    // The panel, at scale 0 and centred on the screen, for the screen to add as its modal.
    // It changes `count`; `closed` runs once the panel has shrunk away.
    std::shared_ptr<engine::Node> build(HelpCount& count, std::function<void()> closed);
    screen::Modal& modal() { return modal_; }
    // The grown-up check in front of the maker's pages, for the screen to add as its modal.
    screen::GrownUpCheck& check() { return check_; }

    // Opens on the count owned now; false when the panel cannot open now.
    bool open();
    void showCount(int count);
    bool rewardShown() const;

    void viewIklan();
    // A watched video: 5 more, and the reward layer, unless the count is already above 94.
    void addHintAmount();
    void MoreAds();
    void likeFacebook();
    void followTwitter();
    // In the reward layer, back to the offers; otherwise the panel closes.
    void closeClick();

private:
    struct Row {
        engine::Sprite* box = nullptr;
        engine::MenuItemImage* button = nullptr;
    };
    std::shared_ptr<engine::Node> buildOffer(engine::Size size);
    std::shared_ptr<engine::Node> buildReward(engine::Size size);
    void takeOnce(int row);
    void showTaken(int row);
    void showLayer(bool reward);

    screen::Modal modal_;
    screen::GrownUpCheck check_;
    HelpCount* count_ = nullptr;
    std::function<void()> closed_;
    engine::Node* offer_ = nullptr;
    engine::Node* reward_ = nullptr;
    engine::Label* countLabel_ = nullptr;
    Row rows_[kRows];
    bool closeAsked_ = false;  // the close button was taken for this opening
};

}  // namespace practice
