/*
 * Reads the stored try-out history once, when the screen is built, and turns it into a scrolling
 * list of boxes, newest on top. buildHistory parses the record and sizes the list, and from then
 * on update calls showBoxesInView, which makes boxes on demand through entryBox and hides those
 * out of view. entries_ and boxes_ share one index, oldest first, while places on screen count
 * from the newest. The three click handlers leave through leave, which lets a single exit begin
 * and then animates what is shown.
 */
#include "tryout/Riwayat.h"

#include <algorithm>

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tryout/History.h"
#include "tryout/PilihMapel.h"
#include "tryout/TryoutScreens.h"

using namespace engine;

namespace {

constexpr float kHeaderSlideSeconds = 0.3f;
constexpr float kMulaiBelowTop = 205, kCaptionBelowTop = 365;
constexpr float kMulaiCaptionSize = 45;
// The list hangs kListTopBelowTop below the top, down to the bottom edge.
constexpr float kListTopBelowTop = 420;
// Entry boxes, newest first, hanging kFirstBoxBelowTop below the list's top every kBoxPitch.
constexpr float kBoxWidth = 700, kBoxHeight = 230, kFirstBoxBelowTop = 20, kBoxPitch = 250;
constexpr float kEntryTextX = 25, kEntryTextSize = 36, kLihatFromRight = 85;
constexpr float kFadeSeconds = 0.5f, kLeaveSeconds = 0.5f;

const char* const kEmptyHistory = "Anda belum pernah mengikuti\nTry Out apapun";

std::string entryText(const tryout::HistoryEntry& entry) {
    return "Tanggal : " + MyHelper::ToTanggal(entry.tanggal) +
           "\nNilai Rata-rata : " + MyHelper::ToString(entry.average()) +
           "\nTotal Nilai : " + MyHelper::ToString(entry.total()) +
           "\nJumlah Mata Pelajaran : " + MyHelper::ToString(static_cast<int>(entry.scores.size()));
}

}  // namespace

std::shared_ptr<Scene> Riwayat::createScene() {
    return screen::createScene<Riwayat>();
}

namespace {
const screen::Registration kScreen{"Riwayat", Riwayat::createScene};
}

// Returns true even when the button or line picture is missing or the record cannot be parsed; the
// screen then simply shows less.
bool Riwayat::init() {
    start("Riwayat", "Riwayat", [this] { homeClick(); });
    Audio::instance().stopAllEffects();
    buildHeader();
    buildMainButton();
    buildCaption();
    buildHistory();
    screen::playBackgroundMusic();
    return true;
}

void Riwayat::buildHeader() {
    log("header");
    header_ = screen::addHeader(*this, "Try Out", [this] { homeClick(); });
    // Coming back from a certificate, the strip starts one header height above its place and
    // slides down; from elsewhere it stays where addHeader put it.
    if (header_.strip && MyHelper::prevScene == screen::marker::kSertifikat) {
        const float H = Director::instance().getVisibleSize().height;
        header_.strip->setPosition(0, H + screen::kHeaderHeight);
        header_.strip->runAction(MoveTo::create(kHeaderSlideSeconds, {0, H}));
    }
}

void Riwayat::buildMainButton() {
    log("mulai");
    const Size visible = Director::instance().getVisibleSize();
    auto button = screen::titledButton(
        "ujian/b_btn.png", "ujian/b_btn2.png",
        StoredKeys::sedangUjian() ? "Lanjutkan TryOut" : "Mulai TryOut", kMulaiCaptionSize,
        Color4(107, 59, 38, 255), 6, [this] { mulaiClick(); });
    if (!button) return;
    button->setPosition(visible.width / 2, visible.height - kMulaiBelowTop);
    button->setScale(0);
    button->runAction(screen::growIn());
    mulai_ = button.get();
    addChild(button, screen::layer::kContent);
}

void Riwayat::buildCaption() {
    const Size visible = Director::instance().getVisibleSize();
    const Vec2 at{visible.width / 2, visible.height - kCaptionBelowTop};
    log("riwayat");
    auto caption = Label::createWithTTF("Riwayat", screen::kFont, 48);
    caption->setPosition(at);
    caption->setOpacity(0);
    caption->runAction(FadeIn::create(kFadeSeconds));
    caption_ = caption.get();
    addChild(caption, screen::layer::kContent + 1);
    log("garis");
    if (auto garis = Sprite::create("ujian/garis.png")) {
        garis->setPosition(at);
        garis->setOpacity(0);
        garis->runAction(FadeIn::create(kFadeSeconds));
        garis_ = garis.get();
        addChild(garis, screen::layer::kContent);
    }
}

// Three cases end in showEmpty: no record, a record that does not parse, and one that parses to no
// entries. They look the same to the player and differ in the log line. entries_ stays empty in
// all three, which keeps update from touching the boxes.
void Riwayat::buildHistory() {
    log("scroll");
    auto scroll = screen::listUnderHeader("riwayat-scroll", kListTopBelowTop);
    const Size view = scroll->getContentSize();
    scroll->setInnerContainerSize(view);
    scroll->setTouchEnabled(true);
    scroll->setSwallowTouches(true);
    list_ = scroll.get();
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, *list_);

    log("parse xml");
    const std::string record = StoredKeys::riwayatTryout();
    if (record.empty()) {
        showEmpty("belum ikut tryout");
        return;
    }
    const auto entries = tryout::parseHistory(record);
    if (!entries) {
        showEmpty("parse xml failed");
        return;
    }
    log("parse xml success");
    if (entries->empty()) {
        showEmpty("belum ikut tryout");
        return;
    }
    // The list grows with the entries, so every try-out ever taken can be scrolled to.
    entries_ = std::move(*entries);
    // Ten entries need 20 + 10 * 250 = 2520. A short history takes the view's own height instead,
    // so its boxes still hang from the top rather than from the bottom.
    innerHeight_ =
        std::max(view.height, kFirstBoxBelowTop + kBoxPitch * static_cast<float>(entries_.size()));
    scroll->setInnerContainerSize({view.width, innerHeight_});
    // The slots must exist before showBoxesInView indexes them, and the jump to the top must come
    // before it too, since it works out the visible places from the container's position.
    boxes_.resize(entries_.size());
    scroll->jumpToTop();
    showBoxesInView(true);
    log("parse xml finished");
}

void Riwayat::update(float dt) {
    ScreenLayer::update(dt);
    // list_ and boxes_ are ready whenever entries_ is not empty, so this test also covers the time
    // before the list is built.
    if (!entries_.empty()) showBoxesInView(false);
}

void Riwayat::showBoxesInView(bool entrance) {
    const float viewHeight = list_->getContentSize().height;
    // The part of the inner container in view, from its bottom.
    const float bottom = -list_->getInnerContainerPosition().y;
    const float top = bottom + viewHeight;
    const int count = static_cast<int>(entries_.size());
    // Place j (newest first) spans [inner - 20 - 250 j - 230, inner - 20 - 250 j]; one more on
    // each side keeps a bounce from showing a gap.
    const int first =
        std::max(0, static_cast<int>((innerHeight_ - kFirstBoxBelowTop - top) / kBoxPitch) - 1);
    // With 10 entries, a view 800 high and the list at its top, bottom is 1720 and top 2520. first
    // is int(-20 / 250) - 1 = -1, raised to 0, and last is int(1010 / 250) + 1 = 5, so six boxes
    // are shown.
    const int last = std::min(
        count - 1,
        static_cast<int>((innerHeight_ - kFirstBoxBelowTop - bottom + kBoxHeight) / kBoxPitch) + 1);
    // Everything is hidden first and the boxes in range shown again, so a box that has scrolled
    // out needs no separate handling. Boxes stay in boxes_ once made.
    for (Node* box : shown_) box->setVisible(false);
    shown_.clear();
    for (int j = first; j <= last; ++j) {
        // Must be read before entryBox fills the slot, or no box would count as new. Only the call
        // from buildHistory asks for the entrance, so boxes first reached by scrolling appear at
        // full size.
        const bool made = boxes_[static_cast<size_t>(count - 1 - j)] != nullptr;
        Node* box = entryBox(count - 1 - j);
        // Without its picture a box cannot be made; its slot stays null, its place stays blank,
        // and the next frame tries again.
        if (!box) continue;
        box->setVisible(true);
        shown_.push_back(box);
        if (!made && entrance) {
            box->setScale(0);
            box->runAction(screen::growIn());
        }
    }
}

// Returns the box of an entry, making it on the first request. The pointer is borrowed: boxes_
// owns the box and keeps it for the screen's life.
Node* Riwayat::entryBox(int index) {
    auto& slot = boxes_[static_cast<size_t>(index)];
    if (slot) return slot.get();
    auto box = Scale9Sprite::create("bermain/bx.png");
    if (!box) return nullptr;
    const Size size{kBoxWidth, kBoxHeight};
    const Size visible = Director::instance().getVisibleSize();
    const int place = static_cast<int>(entries_.size()) - 1 - index;  // newest on top
    box->setContentSize(size);
    box->setAnchorPoint({0.5f, 1});
    // The anchor is the top middle, so y is the box's upper edge. With 10 entries and an inner
    // height of 2520, entry 9 has place 0 and hangs at 2500, entry 8 at 2250.
    box->setPosition(visible.width / 2,
                     innerHeight_ - kFirstBoxBelowTop - kBoxPitch * static_cast<float>(place));
    box->setName("riwayat-" + MyHelper::ToString(index));
    auto label = screen::label(entryText(entries_[static_cast<size_t>(index)]), kEntryTextSize,
                               screen::kBlack, {0, 0.5f});
    label->setPosition(kEntryTextX, size.height / 2);
    box->addChild(label, 1);
    if (auto lihat = Button::create("ujian/b_lihat.png")) {
        lihat->setPosition(size.width - kLihatFromRight, size.height / 2);
        // The tag is how lihatClick finds the entry again, so it must be the index into entries_,
        // not the place on screen.
        lihat->setTag(index);
        lihat->setName("lihat-" + MyHelper::ToString(index));
        lihat->addClickEventListener([this](Button* b) { lihatClick(b); });
        box->addChild(lihat, 1);
    }
    slot = box;
    list_->getInnerContainer()->addChild(box);
    return box.get();
}

// Needs list_ to be set. The text is a child of the screen, centred over the list's area, and
// clearing historyShown_ tells leave to fade it out.
void Riwayat::showEmpty(const char* why) {
    // Nothing to scroll.
    list_->setTouchEnabled(false);
    const Size visible = Director::instance().getVisibleSize();
    auto text = Label::createWithTTF(kEmptyHistory, screen::kFont, kEntryTextSize, Size{},
                                     TextHAlignment::Center);
    text->setPosition(visible.width / 2,
                      visible.height - kListTopBelowTop - screen::listHeight(kListTopBelowTop) / 2);
    text->setOpacity(0);
    text->runAction(FadeIn::create(kFadeSeconds));
    emptyText_ = text.get();
    addChild(text, screen::layer::kContent + 1);
    historyShown_ = false;
    log("%s", why);
}

bool Riwayat::leave(std::function<std::shared_ptr<Scene>()> next) {
    // The marker passed here is what Sertifikat::closeClick looks for in prevScene to decide that
    // closing returns to this screen. A refused leave returns before any animation, so a second
    // tap does not start them twice.
    if (!exit_.leave(*this, kLeaveSeconds, screen::marker::kRiwayat, std::move(next))) return false;
    if (mulai_) mulai_->runAction(screen::shrinkOut());
    if (caption_) caption_->runAction(FadeOut::create(kFadeSeconds));
    if (garis_) garis_->runAction(FadeOut::create(kFadeSeconds));
    if (!historyShown_ && emptyText_) emptyText_->runAction(FadeOut::create(kFadeSeconds));
    for (Node* box : shown_) box->runAction(screen::shrinkOut());
    return true;
}

void Riwayat::homeClick() {
    leave(screen::named("MainMenu"));
}

// Starting and continuing lead to the same screen; nothing about the try-out is changed here.
void Riwayat::mulaiClick() {
    leave([] { return PilihMapel::createScene(); });
}

void Riwayat::lihatClick(Button* sender) {
    if (exit_.hasBegun()) {
        screen::playTouchSound();
        return;
    }
    const int index = sender->getTag();
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
    // Copied, and then captured by value, so the scene factory does not depend on this screen or
    // its entries.
    const std::string input = entries_[static_cast<size_t>(index)].certificateInput;
    leave([input] { return tryout::certificateScene(input); });
}
