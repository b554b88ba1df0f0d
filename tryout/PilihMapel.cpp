/*
 * Lists the exam subjects with their scores and leads from a row to the exam or to the review of
 * its answers. buildList reads the stored scores and counts what closeTryoutIfDone needs, so that
 * check runs last; when it succeeds, the finished entry is kept for the certificate button. Until
 * then the button opens a warning, and "Ya" makes an entry from the scores so far. The ways out go
 * through exit_, which can refuse, so the rows shrink only once it has accepted.
 */
#include "tryout/PilihMapel.h"

#include <algorithm>

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "quiz/SubjectRow.h"
#include "tryout/Bermain2.h"
#include "tryout/History.h"
#include "tryout/Riwayat.h"
#include "tryout/TryoutScreens.h"

using namespace engine;

namespace {

constexpr float kHeaderSlideSeconds = 0.5f;
// The certificate button stands at the foot of the screen and the list ends just above it.
constexpr float kCetakY = 100, kCetakScale = 0.8f, kCetakRoom = 170;
// The warning.
constexpr float kWarningAboveCentre = 55, kWarningWidth = 714, kWarningRoom = 110 + 150;
constexpr float kWarningTitleBelowTop = 50, kWarningMessageBelowTop = 110,
                kWarningMessageWidth = 704;
constexpr float kWarningButtonsY = 80, kYaX = 200, kTidakX = 514;
constexpr float kLeaveSeconds = 0.75f, kFadeSeconds = 0.5f;

const char* const kWarningMessage =
    "Anda belum menyelesaikan tryout ini. Apa anda yakin ingin melihat sertifikat?";

}  // namespace

std::shared_ptr<Scene> PilihMapel::createScene() {
    return screen::createScene<PilihMapel>();
}

namespace {
const screen::Registration kScreen{"PilihMapel", PilihMapel::createScene};
}

bool PilihMapel::init() {
    start("PilihMapel", "Pilih Mapel Ujian", [this] { backKey(); });
    Audio::instance().stopAllEffects();
    Audio::instance().playEffect("sound/ujian/pilih_ujian.mp3");
    buildHeader();
    buildList();
    buildCetak();
    addModal(warning_, buildWarning(), {.dimOpacity = 100});
    screen::playBackgroundMusic();
    closeTryoutIfDone();
    return true;
}

void PilihMapel::buildHeader() {
    header_ = screen::addHeader(*this, "Try Out", [this] { homeClick(); });
    const float H = Director::instance().getVisibleSize().height;
    if (header_.strip && MyHelper::prevScene == screen::marker::kSertifikat) {
        header_.strip->setPosition(0, H + screen::kHeaderHeight);
        header_.strip->runAction(MoveTo::create(kHeaderSlideSeconds, {0, H}));
    }
    if (header_.title && MyHelper::prevScene != screen::marker::kMainMenu) {
        header_.title->setOpacity(0);
        header_.title->runAction(FadeIn::create(kFadeSeconds));
    }
}

void PilihMapel::buildList() {
    const Size visible = Director::instance().getVisibleSize();
    auto scroll = screen::listUnderHeader("pilihmapel-scroll");
    // The list gives up 170 at its lower end, so its rows do not run under the certificate button
    // at y 100.
    const float viewHeight = screen::listHeight() - kCetakRoom;
    scroll->setContentSize({visible.width, viewHeight});
    scroll->setTouchEnabled(true);
    scroll->setSwallowTouches(true);
    subjects_ = QuestionBank::subjects();
    log("total data: %d", static_cast<int>(subjects_.size()));
    const float inner = quiz::subjectListHeight(subjects_.size(), viewHeight);
    scroll->setInnerContainerSize({visible.width, inner});
    // Each row shows the subject's score; a row keeps its picture while the rows are off.
    for (size_t i = 0; i < subjects_.size(); ++i) {
        const int index = static_cast<int>(i);
        // Kept before a row that could not be made is skipped below, so scores_ has one place per
        // subject and the same index fits both lists.
        scores_.push_back(StoredKeys::nilaiUjian(index));
        // Only a score above 0 counts as taken. A subject without questions cannot be taken, so it
        // is noted apart and does not hold the try-out open.
        if (scores_.back() > 0) ++done_;
        if (QuestionBank::questionCount(subjects_[i].soal) == 0) untakeable_.push_back(index);
        auto button = quiz::subjectRow(subjects_[i], index, inner,
                                       MyHelper::ToString(scores_.back()),
                                       "nilai-" + MyHelper::ToString(index), true);
        if (!button) continue;
        button->setName("mapel-" + MyHelper::ToString(index));
        button->addClickEventListener([this](Button* b) { buttonClick(b); });
        buttons_.push_back(button);
        scroll->getInnerContainer()->addChild(button);
    }
    ScrollView& view = *scroll;
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, view);
    // The way out waits for the rows to be in, so a tap meant for a row that is still growing
    // does not leave the screen.
    exit_.holdFor(quiz::subjectRowsGrownIn(subjects_.size()));
}

void PilihMapel::buildCetak() {
    const Size visible = Director::instance().getVisibleSize();
    auto cetak = Button::create("ujian/b_cetak.png", "ujian/b_cetak2.png");
    if (!cetak) return;
    cetak->setPosition(visible.width / 2, kCetakY);
    cetak->setScale(0);
    cetak->runAction(screen::pop(screen::kGrowSeconds, kCetakScale));
    cetak->addClickEventListener([this](Button*) { cetakClick(); });
    cetak_ = cetak.get();
    addChild(cetak, screen::layer::kContent + 1);
}

std::shared_ptr<Node> PilihMapel::buildWarning() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("bermain/panel_hint.png");
    if (!panel) return nullptr;
    auto message = Label::createWithTTF(kWarningMessage, screen::kFont, 36,
                                        Size{kWarningMessageWidth, 0}, TextHAlignment::Center);
    message->setTextColor(screen::kBlack);
    message->setAnchorPoint({0.5f, 1});
    // The panel grows with the message: 110 are kept above it and 150 below, where the buttons
    // stand at y 80. A message 130 high gives a panel of 390, with the text running from 280 down
    // to 150.
    const Size size{kWarningWidth, message->getContentSize().height + kWarningRoom};
    panel->setContentSize(size);
    panel->setPosition(visible.width / 2, visible.height / 2 + kWarningAboveCentre);
    panel->setName("pilihmapel-warning");
    message->setPosition(size.width / 2, size.height - kWarningMessageBelowTop);
    panel->addChild(message, 1);
    auto title = Label::createWithTTF("Perhatian", screen::kFont, 48);
    title->setPosition(size.width / 2, size.height - kWarningTitleBelowTop);
    panel->addChild(title, 1);
    const Color4 outline(172, 113, 78, 255);
    if (auto ya = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Ya", 48, outline,
                                       5, [this] { yaClick(); })) {
        ya->setPosition(kYaX, kWarningButtonsY);
        panel->addChild(ya, 1);
    }
    if (auto tidak = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Tidak", 48,
                                          outline, 5, [this] { tidakClick(); })) {
        tidak->setPosition(kTidakX, kWarningButtonsY);
        panel->addChild(tidak, 1);
    }
    return panel;
}

// Every subject that can be taken has a score: the try-out joins the history, once. The rows
// keep the scores they show; the next visit finds them cleared.
void PilihMapel::closeTryoutIfDone() {
    // With five subjects, one of them without questions, four scores close the try-out (4 + 1 = 5)
    // and three do not. An empty bank has nothing to close.
    if (subjects_.empty() ||
        done_ + static_cast<int>(untakeable_.size()) < static_cast<int>(subjects_.size()))
        return;
    // When no subject has questions, the test above passes without a single score; this keeps such
    // a try-out out of the history.
    if (done_ == 0) return;
    const auto entry = StoredKeys::completeTryout(static_cast<int>(subjects_.size()), untakeable_);
    // complete_ stays false, so the certificate button still goes by way of the warning.
    if (!entry) {
        log("PilihMapel: the finished try-out could not be stored; it stays open");
        return;
    }
    complete_ = true;
    entry_ = *entry;
    log("PilihMapel: the try-out is complete and joins the history");
}

void PilihMapel::setButtonsEnabled(bool on) {
    for (const auto& b : buttons_) b->setEnabled(on);
}

void PilihMapel::shrinkAll() {
    for (const auto& b : buttons_) b->runAction(screen::shrinkOut());
    if (cetak_) cetak_->runAction(screen::shrinkOut());
}

// The row's tag serves as the index into subjects_ and scores_, hence the range check. Rows take
// no tap once a leave has begun or while the warning is in any state but closed.
void PilihMapel::buttonClick(Button* sender) {
    if (exit_.hasBegun() || !warning_.isClosed()) return;
    const int i = sender->getTag();
    if (i < 0 || static_cast<size_t>(i) >= subjects_.size()) return;
    Audio::instance().stopAllEffects();
    // Taken from the scores read when the rows were built, not from storage, so a row goes where
    // the number on it suggests even after the try-out has been closed.
    const bool scored = scores_[static_cast<size_t>(i)] != 0;
    auto next = [i, scored]() -> std::shared_ptr<Scene> {
        if (scored) return tryout::reviewScene(StoredKeys::xmlUjian(i));
        return Bermain2::createScene();
    };
    if (!exit_.leave(*this, kLeaveSeconds, screen::marker::kPilihMapel, next)) return;
    // Set only once the leave is accepted, so a refused tap does not change it.
    MyHelper::stage = i;
    // Each subject names its own voice, so a subject added to the bank is heard too.
    const std::string& voice = subjects_[static_cast<size_t>(i)].suara;
    if (!voice.empty()) Audio::instance().playEffect(voice);
    if (header_.title) header_.title->runAction(FadeOut::create(kFadeSeconds));
    shrinkAll();
}

// Wraps the entry into a whole document. The lambda holds its own copy of that text, so it depends
// neither on this call nor on entry_ staying as it is.
void PilihMapel::leaveForCertificate(const std::string& entry, bool quiet) {
    const std::string input = tryout::certificateInput(entry);
    if (!exit_.leave(
            *this, kLeaveSeconds, screen::marker::kPilihMapel,
            [input] { return tryout::certificateScene(input); }, quiet))
        return;
    setButtonsEnabled(false);
    shrinkAll();
}

// A finished try-out goes straight to the certificate. Otherwise the warning opens and the rows
// are switched off until "Tidak" has closed it; if it does not open, no sound is played and the
// rows stay on.
void PilihMapel::cetakClick() {
    if (exit_.hasBegun()) return;
    if (complete_) {
        leaveForCertificate(entry_, false);
        return;
    }
    if (!warning_.open()) return;
    screen::playTouchSound();
    setButtonsEnabled(false);
}

// Does nothing unless the warning reports itself open. The entry is made and the screen left from
// the callback of close, not at the tap itself.
void PilihMapel::yaClick() {
    if (exit_.hasBegun() || !warning_.isOpen()) return;
    Audio::instance().stopAllEffects();
    screen::playTouchSound();
    Audio::instance().playEffect("sound/ujian/lihat_rapor.mp3");
    AdmobHelper::ShowAdInterstitial();
    warning_.close([this] {
        // No date yet (or the "none" marker) dates the certificate today.
        std::string date = StoredKeys::tanggalUjian(StoredKeys::today(StoredKeys::kLongDate));
        if (date == StoredKeys::kNoTryout) date = StoredKeys::today(StoredKeys::kLongDate);
        // One score per subject in the order of the bank, so a place in the list is the subject's
        // index. Subjects not yet taken go in too, which keeps the later ones from moving up.
        std::vector<int> scores;
        for (size_t i = 0; i < subjects_.size(); ++i)
            scores.push_back(StoredKeys::nilaiUjian(static_cast<int>(i)));
        entry_ = StoredKeys::historyEntry(date, scores);
        leaveForCertificate(entry_, true);  // the touch sound played with "Ya"
    });
}

// The rows are switched on again in the callback, not at the tap. A refused close plays no sound
// and changes nothing here.
void PilihMapel::tidakClick() {
    if (!warning_.close([this] { setButtonsEnabled(true); })) return;
    screen::playTouchSound();
}

void PilihMapel::homeClick() {
    if (!warning_.isClosed()) return;
    if (!exit_.leave(*this, kLeaveSeconds, screen::marker::kPilihMapel,
                     [] { return Riwayat::createScene(); }))
        return;
    shrinkAll();
}

// While the warning is anything but closed the key counts as "Tidak", so one press cannot both
// dismiss it and leave the screen.
void PilihMapel::backKey() {
    if (!warning_.isClosed()) {
        tidakClick();
    } else {
        homeClick();
    }
}
