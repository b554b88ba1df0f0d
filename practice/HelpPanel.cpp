#include "practice/HelpPanel.h"

#include "app/MyHelper.h"
#include "content/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "practice/HelpCount.h"

using namespace engine;

namespace practice {

namespace {

// The panel's size; every position below is measured from its top-left corner.
const Size kPanelSize{714, 720};
// Half of the panel's width of 714.
constexpr float kMiddleX = 357;
// The title sits a little above its place in the art so that the count bar under it never
// cuts its letters; a title too long for one line is drawn smaller rather than wrapped.
constexpr float kTitleY = 146, kTitleSize = 48, kTitleMargins = 80;
constexpr float kBarY = 196, kBarCountX = 376, kBarCountSize = 36;
const Vec2 kClose{668, 45};
// The offer rows: the first row's middle, the pitch, and what sits on each row.
constexpr float kFirstRowY = 328, kRowPitch = 112;
constexpr float kRowBoxX = 365, kDiamondX = 69, kRowLabelX = 284, kRowButtonX = 581;
constexpr uint8_t kRowOpacity = 230;
const Color3 kTaken{240, 240, 240};
// The row's button has no picture of its own for "taken": it is shaded instead, so a child
// does not take it for one still to press.
const Color3 kTakenButton{160, 160, 160};
// The reward layer.
constexpr float kMessageY = 276, kMessageSize = 36, kMessageMargins = 40;
const Vec2 kRewardDiamond{320, 481}, kRewardTimes{414, 481};
constexpr float kRewardTimesSize = 60;
const Vec2 kMoreAds{357, 619};

constexpr int kVideoReward = 5;
// What the like and follow rows give: the row reads "10 Bantuan", so that is what a child
// is given.
constexpr int kOneTimeReward = 10;
// A video raises no count above this.
constexpr int kVideoCeiling = 94;

const char* const kFollowUrl = NURVELO_FOLLOW_URL;
const char* const kSocialUrl = NURVELO_SOCIAL_URL;

struct RowSpec {
    const char* name;
    Color3 tint;
    const char* label;
    const char* normal;
    const char* pressed;
};
// Indexed by row, so the order must follow kVideoRow, kLikeRow and kFollowRow, and also that of
// the clicks in buildOffer. The numbers in the labels are plain text: a change to kVideoReward or
// kOneTimeReward has to be repeated here.
const RowSpec kRowSpecs[HelpPanel::kRows] = {
    {"help-video", {251, 214, 100}, "5 Bantuan", "hint/ads.png", "hint/ads2.png"},
    {"help-like", {67, 177, 239}, "10 Bantuan", "hint/like.png", "hint/like2.png"},
    {"help-follow", {107, 200, 242}, "10 Bantuan", "hint/follow.png", "hint/follow2.png"},
};

// Converts with the panel's size, which fits both layers as well because build gives them that
// same size.
Vec2 fromTop(Vec2 p) {
    return MyHelper::ToNormal(p.x, p.y, kPanelSize);
}

// The room is 714 - 80 = 634, so a title 700 wide is scaled to about 0.91. A shorter one keeps its
// full size.
std::shared_ptr<Label> title(const std::string& text) {
    auto label = Label::createWithTTF(text, screen::kFont, kTitleSize);
    const float room = kPanelSize.width - kTitleMargins;
    const float width = label->getContentSize().width;
    if (width > room) label->setScale(room / width);
    label->setPosition(fromTop({kMiddleX, kTitleY}));
    return label;
}

// The video row has no flag and so is never taken; it can be used again and again.
bool taken(int row) {
    if (row == HelpPanel::kLikeRow) return StoredKeys::udahKlikFb();
    if (row == HelpPanel::kFollowRow) return StoredKeys::udahKlikTwitter();
    return false;
}

}  // namespace

// Leaves modal_ untouched: the caller connects the returned node to it through modal(). Every
// picture may be missing, and then just that piece is left out.
std::shared_ptr<Node> HelpPanel::build(HelpCount& count, std::function<void()> closed) {
    count_ = &count;
    closed_ = std::move(closed);
    const Size visible = Director::instance().getVisibleSize();
    // A node of the panel's size, so the rows stay usable should its picture be missing.
    auto panel = Node::create();
    panel->setContentSize(kPanelSize);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(visible.width / 2, visible.height / 2);
    panel->setName("help-panel");
    if (auto back = Sprite::create("hint/boxSD.png")) {
        back->setPosition(kPanelSize.width / 2, kPanelSize.height / 2);
        panel->addChild(back);
    }
    auto offer = buildOffer(kPanelSize);
    offer->setName("help-offer");
    // A plain pointer for switching layers later; the node tree keeps the layer alive.
    offer_ = offer.get();
    panel->addChild(offer, 1);
    auto reward = buildReward(kPanelSize);
    reward->setName("help-reward");
    reward_ = reward.get();
    // The panel starts on the offers, the same layer closeClick returns to from the thanks.
    reward->setVisible(false);
    panel->addChild(reward, 1);

    if (auto bar = Sprite::create("hint/diamond-bar.png")) {
        bar->setPosition(fromTop({kMiddleX, kBarY}));
        // Drawn above both layers (1), with the count and the close button above it (3), so these
        // three stay in view whichever layer is shown.
        panel->addChild(bar, 2);
    }
    auto label = Label::createWithTTF("", screen::kFont, kBarCountSize);
    label->setPosition(fromTop({kBarCountX, kBarY}));
    label->setName("help-panel-count");
    countLabel_ = label.get();
    panel->addChild(label, 3);
    if (auto close = Button::create("hint/b_exit.png", "hint/b_exit2.png")) {
        close->setName("help-close");
        close->setPosition(fromTop(kClose));
        close->addClickEventListener([this](Button*) { closeClick(); });
        panel->addChild(close, 3);
    }
    showCount(count.value());
    return panel;
}

std::shared_ptr<Node> HelpPanel::buildOffer(Size size) {
    auto layer = Node::create();
    layer->setContentSize(size);
    layer->addChild(title("Dapatkan Tambahan Bantuan"));
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    // One click per row, in row order.
    const std::function<void()> clicks[kRows] = {
        [this] { viewIklan(); }, [this] { likeFacebook(); }, [this] { followTwitter(); }};
    for (int r = 0; r < kRows; ++r) {
        const RowSpec& spec = kRowSpecs[r];
        // The rows' middles come out at 328, 440 and 552 from the top.
        const float y = kFirstRowY + kRowPitch * static_cast<float>(r);
        if (auto box = Sprite::create("hint/box5.png")) {
            box->setPosition(fromTop({kRowBoxX, y}));
            box->setOpacity(kRowOpacity);
            box->setColor(spec.tint);
            box->setName(std::string(spec.name) + "-row");
            // Kept so that showTaken can recolour the row later; stays null if the picture is
            // missing.
            rows_[r].box = box.get();
            layer->addChild(box);
        }
        if (auto diamond = Sprite::create("hint/free-diamond.png")) {
            diamond->setPosition(fromTop({kDiamondX, y}));
            layer->addChild(diamond, 1);
        }
        auto label = Label::createWithTTF(spec.label, screen::kFont, kTitleSize);
        label->setPosition(fromTop({kRowLabelX, y}));
        layer->addChild(label, 1);
        // The click is copied into the listener because the clicks array is gone once this method
        // returns.
        auto item = MenuItemImage::create(spec.normal, spec.pressed,
                                          [click = clicks[r]](Node*) { click(); });
        // Without its button the row still shows its box and label, and its button pointer stays
        // null, which showTaken allows for.
        if (!item) continue;
        item->setPosition(fromTop({kRowButtonX, y}));
        item->setName(spec.name);
        rows_[r].button = item.get();
        menu->addItem(item);
    }
    layer->addChild(menu, 2);
    // Rows taken in an earlier run are greyed at once. This has to follow the loop, which fills
    // the pointers showTaken works on.
    for (int r : {kLikeRow, kFollowRow})
        if (taken(r)) showTaken(r);
    return layer;
}

std::shared_ptr<Node> HelpPanel::buildReward(Size size) {
    auto layer = Node::create();
    layer->setContentSize(size);
    layer->addChild(title("Bantuan"));
    // The amount is written out here and again in "x 5" below; both must agree with kVideoReward.
    auto message = Label::createWithTTF(
        "Kamu mendapatkan 5 buah Bantuan tambahan. Lihat iklan lagi untuk mendapatkan "
        "Bantuan kembali.",
        screen::kFont, kMessageSize, Size{size.width - kMessageMargins, 0}, TextHAlignment::Center);
    message->setTextColor(Color4(0, 0, 0, 255));
    // Anchored at its top edge, so extra lines grow downwards, away from the count bar.
    message->setAnchorPoint({0.5f, 1});
    message->setPosition(fromTop({kMiddleX, kMessageY}));
    layer->addChild(message);
    if (auto diamond = Sprite::create("hint/free-diamond.png")) {
        diamond->setPosition(fromTop(kRewardDiamond));
        layer->addChild(diamond);
    }
    auto times = Label::createWithTTF("x 5", screen::kFont, kRewardTimesSize);
    times->setTextColor(Color4(182, 33, 39, 255));
    times->setPosition(fromTop(kRewardTimes));
    layer->addChild(times);
    if (auto more = Button::create("hint/box2.png")) {
        more->setPosition(fromTop(kMoreAds));
        more->setName("help-more-ads");
        more->addClickEventListener([this](Button*) { MoreAds(); });
        if (auto video = Sprite::create("hint/video.png")) {
            // The child is placed in the button's own coordinates, so half the button's size
            // centres it.
            const Size s = more->getContentSize();
            video->setPosition(s.width / 2, s.height / 2);
            more->addChild(video, 1);
        }
        layer->addChild(more);
    }
    return layer;
}

bool HelpPanel::open() {
    if (!modal_.isClosed()) return false;
    // Written before the modal opens, so that the panel never grows in with an old count.
    showCount(count_->value());
    if (!modal_.open()) return false;
    engine::log("Bermain: the help panel opens on %d helps", count_->value());
    // Reset only after a successful open; a refused one leaves the guard of closeClick as it was.
    closeAsked_ = false;
    return true;
}

// The panel itself calls this only from build and open. A change made while it is open reaches the
// bar only if the count's listener calls this too.
void HelpPanel::showCount(int count) {
    if (countLabel_) countLabel_->setString(MyHelper::ToString(count));
}

bool HelpPanel::rewardShown() const {
    return reward_ && reward_->isVisible();
}

// Switches both layers together so that exactly one is visible.
void HelpPanel::showLayer(bool reward) {
    if (offer_) offer_->setVisible(!reward);
    if (reward_) reward_->setVisible(reward);
}

// The desktop has no video to show: rewards arrive only from the host, in addHintAmount.
void HelpPanel::viewIklan() {
    screen::playTouchSound();
}

void HelpPanel::addHintAmount() {
    // At 94 the video still counts and gives 99; from 95 on it adds nothing and the layer does not
    // change.
    if (count_->value() > kVideoCeiling) {
        engine::log("Bermain: %d helps are owned already; the video adds none", count_->value());
        return;
    }
    // The thanks appear only when the new count was really stored.
    if (count_->add(kVideoReward)) showLayer(true);
}

void HelpPanel::MoreAds() {
    screen::playTouchSound();
    count_->add(kVideoReward);
}

void HelpPanel::likeFacebook() {
    takeOnce(kLikeRow);
}
void HelpPanel::followTwitter() {
    takeOnce(kFollowRow);
}

// The flag is checked first, so a second tap before the button greys gives nothing. The page
// lies outside the game: a grown-up lets it open, and the panel comes back either way.
void HelpPanel::takeOnce(int row) {
    if (taken(row) || !modal_.isOpen()) return;
    check_.ask(
        [this, row] {
            OpenUrl::open(row == kLikeRow ? kSocialUrl : kFollowUrl);
            const auto reward =
                row == kLikeRow ? StoredKeys::OneTimeReward::Like : StoredKeys::OneTimeReward::Follow;
            const bool kept = count_->add(kOneTimeReward, [reward](int newCount) {
                return StoredKeys::takeOneTimeReward(reward, newCount);
            });
            if (kept) showTaken(row);
            open();
        },
        &modal_, [this] { open(); });
}

void HelpPanel::showTaken(int row) {
    // Button and box are checked separately, since either picture may be missing.
    if (rows_[row].button) {
        rows_[row].button->setEnabled(false);
        rows_[row].button->setColor(kTakenButton);
    }
    if (rows_[row].box) rows_[row].box->setColor(kTaken);
}

void HelpPanel::closeClick() {
    // From the thanks the button only goes back one layer; a second press is needed to close the
    // panel.
    if (rewardShown()) {
        showLayer(false);
        return;
    }
    // Further taps while the panel is shrinking are dropped, so the sound and the close happen
    // once per opening.
    if (modal_.isClosed() || closeAsked_) return;
    closeAsked_ = true;
    screen::playTouchSound();
    // A refused close frees the guard again; otherwise the button would stay dead for this
    // opening.
    if (!modal_.close(closed_)) closeAsked_ = false;
}

}  // namespace practice
