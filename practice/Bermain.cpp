/*
 * Runs one practice question: it builds the question card, answer options, help row and dialogs,
 * judges the tapped option, and moves on to the next question, the finished panel or the grid. The
 * question comes from the subject and level numbers held in MyHelper, which must be set before the
 * screen is created. Taps, dialog answers and host calls are gated by phase_. An answer goes from
 * Asking through Judging to Leaving, or back to Asking after a lost heart, or to GameOver. A help
 * goes from Asking through HelpAsked and HelpTaken back to Asking. Steps that wait for an
 * animation continue in callbacks, so these look at phase_ again when they can be overtaken.
 */
#include "practice/Bermain.h"

#include <algorithm>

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
#include "engine/ui/MessageBox.h"
#include "engine/ui/ScrollView.h"
#include "practice/Helps.h"
#include "practice/Lives.h"
#include "practice/Soal.h"
#include "quiz/QuestionCard.h"

using namespace engine;

namespace {

constexpr float kLivesBelowTop = 64;
// The question panel: longer texts take the smaller size.
constexpr size_t kLongText = 75;  // bytes
constexpr float kTextSize = 36, kLongTextSize = 30, kCentredTextDrop = 10;
// The scroll content: the panel hangs kPanelBelowTop below its top; the help row sits between
// the panel and the first option; the last option can scroll clear of the tools button.
constexpr float kPanelBelowTop = 35, kFirstOptionGap = 138;
// Half of kFirstOptionGap (138 / 2), so the help row lies midway between the panel's lower edge
// and the place of the first option.
constexpr float kHelpRowBelowPanel = 69;
// Feedback and dialog.
constexpr float kFeedbackBelowTop = 349, kDialogDrop = 150;
// kDialogRoom is what the dialog's height adds to the height of its message, for the title above
// and the buttons below.
constexpr float kDialogWidth = 714, kDialogRoom = 260, kMessageWidth = 704;
// The title and the message are measured down from the panel's top, the buttons up from its bottom
// edge, so the buttons stay put when a longer message makes the panel taller.
constexpr float kDialogTitleBelowTop = 50, kMessageBelowTop = 110, kDialogButtonsY = 80;
// Mirrored about the middle of the 714 wide dialog: 200 from the left edge and 714 - 514 = 200
// from the right. A change to kDialogWidth needs new values here.
constexpr float kYaX = 200, kTidakX = 514;
// Leaving for the grid.
constexpr float kLeaveSeconds = 0.5f, kLastLeaveSeconds = 0.75f;
// A question read aloud as it appears starts once its panel is up.
constexpr float kAutoReadDelay = 0.5f;


const char* const kGameOverTitle = "Game Over";
const char* const kGameOverMessage =
    "Seluruh soal pada bagian ini akan terkunci, dan anda harus mulai lagi dari awal. Untuk "
    "melanjutkan tanpa "
    "mengulang, anda harus melihat iklan.\nApakah anda ingin melanjutkan?";
const char* const kNoHelpTitle = "Bantuan Habis!";
const char* const kNoHelpMessage =
    "Bantuan telah habis, silakan menekan tombol bantuan (gambar lampu) untuk menambah jumlah "
    "bantuan";

const char* const kOptionPicked = "bermain/btn_pilihan_pressed.png";

}  // namespace

// The screen that host calls are meant for. A new screen overwrites it in init() while the
// previous one may still exist, which is why the destructor compares before it clears.
Bermain* Bermain::instance = nullptr;

std::shared_ptr<Scene> Bermain::createScene() {
    return screen::createScene<Bermain>();
}

namespace {
const screen::Registration kScreen{"Bermain", Bermain::createScene};
}

// Only the screen the host reaches lets go of it: the next question's screen is already
// running when the old one goes.
Bermain::~Bermain() {
    if (instance != this) return;
    instance = nullptr;
    HostCallbacks::setPractice(nullptr);
}

// Returns true even when there is no question, because the scene has to run for the switch queued
// by backToGrid() to happen. Nothing after readQuestion() is built in that case, so the pointers
// to panel, scroll view and feedback stay unset.
bool Bermain::init() {
    instance = this;
    HostCallbacks::setPractice(this);
    Audio::instance().stopAllEffects();
    start("Bermain", "Kerjakan Soal", [this] { keyBack(); });
    if (!readQuestion()) return true;
    // Attached before buildPlay(), since buildPanel() asks readAloud_ for the speaker button.
    readAloud_.attach(*this);
    // The panel is handed over as a function because panel_ is not set until buildPlay() has run.
    readAloud_.markParts([this] { return static_cast<Node*>(panel_); }, options_);
    buildHeader();
    // Loaded before the help panel is built from it. The change handler below is registered after
    // helps_ and helpPanel_ have been built, as it updates the count on both.
    hint_.load();
    buildPlay();
    addModal(dialog_, buildDialog(), {.dimOpacity = 125});
    addModal(helpPanel_.modal(), helpPanel_.build(hint_, [this] { helpPanelClosed(); }),
             {.dimOpacity = 125});
    addModal(helpPanel_.check().modal(), helpPanel_.check().build(), {.dimOpacity = 125});
    hint_.onChange([this](int count) {
        helps_.showCount(count);
        helpPanel_.showCount(count);
    });
    buildFeedback();
    buildTools();
    screen::playBackgroundMusic();
    if (StoredKeys::bacaOtomatis()) {
        runAction(Sequence::create(DelayTime::create(kAutoReadDelay), CallFunc::create([this] {
            // The player may have answered or left during the half second of delay, so both are
            // checked again when it has passed.
            if (!judged() && phase_ != Phase::Leaving) readAloud_.read(shownTexts());
        })));
    }
    // A question opened from the grid is a new play; the next question of the same play is not.
    StoredKeys::notePlay(stage_, MyHelper::prevScene == screen::marker::kSoal);
    return true;
}

// False (and on the way back to the grid) when there is no question to show.
bool Bermain::readQuestion() {
    stage_ = MyHelper::stage;
    index_ = MyHelper::soal;
    const std::optional<Subject> subject = QuestionBank::subject(stage_);
    if (!subject) {
        backToGrid("the subject is not in the question bank");
        return false;
    }
    subjectName_ = subject->nama_mapel;
    const std::vector<Question> all = QuestionBank::questions(subject->soal);
    count_ = static_cast<int>(all.size());
    // index_ counts from zero: with 10 questions, 0 to 9 are accepted and 10 goes back to the
    // grid. An empty question list fails here for any index.
    if (index_ < 0 || index_ >= count_) {
        backToGrid("the level is not in the subject's question file");
        return false;
    }
    question_ = all[static_cast<size_t>(index_)];
    // A malformed question is turned away only when both its text and its right answer are empty.
    // With either of them present it is logged and played.
    if (!question_.valid) {
        if (question_.pertanyaan.empty() && question_.jawaban_benar.empty()) {
            backToGrid("the question has neither a text nor an answer");
            return false;
        }
        engine::log("Bermain: question %d of subject %d is malformed; shown as far as it reads",
                    index_, stage_);
    }
    return true;
}

void Bermain::backToGrid(const char* why) {
    engine::log("Bermain: subject %d level %d cannot be played (%s); back to the grid",
                MyHelper::stage, MyHelper::soal, why);
    // Set at once, so a press of home or the back key cannot start a second exit before the queued
    // switch runs.
    phase_ = Phase::Leaving;
    // The switch waits for this scene to run: the one that built it is still switching.
    runAction(CallFunc::create([this] {
        screen::switchTo(*this, screen::marker::kBermain, [] { return Soal::createScene(); });
    }));
}

void Bermain::buildHeader() {
    header_ = screen::addHeader(*this, "", [this] { homeClick(); });
    const Size visible = Director::instance().getVisibleSize();
    hearts_ =
        practice::addLives(*this, visible.height - kLivesBelowTop, screen::layer::kHeader + 1);
    practice::showLives(hearts_, StoredKeys::nyawa(), visible.width / 2);
    if (header_.strip) share_.addButton(*header_.strip);
}

// The panel covers the options and the scroll view; closing it gives each the state it had.
void Bermain::buildTools() {
    // The states are saved rather than simply switched back on at closing, because some controls
    // may already have been off when the panel opened. The speaker is included only if the card
    // has one.
    quiz::ToolsPanel::Hooks hooks;
    hooks.opening = [this] {
        readAloud_.stop();
        std::vector<practice::EnabledState::Control> controls;
        for (const quiz::Option& o : options_.all()) controls.emplace_back(o.button);
        controls.emplace_back(scroll_);
        if (readAloud_.speaker()) controls.emplace_back(readAloud_.speaker());
        underTools_.saveAndDisable(controls);
        helpsUnderTools_ = helps_.saveAndDisable();
    };
    hooks.closed = [this] {
        underTools_.restore();
        helps_.restore(helpsUnderTools_);
    };
    tools_.build(*this, *this, std::move(hooks));
}

std::shared_ptr<Scale9Sprite> Bermain::buildPanel() {
    // The size is in bytes: exactly 75 still gets the 36 point text, 76 gets 30. In UTF-8 a letter
    // outside ASCII counts as two bytes or more.
    const bool longText = question_.pertanyaan.size() > kLongText;
    auto text = Label::createWithTTF(question_.pertanyaan, screen::kFont,
                                     longText ? kLongTextSize : kTextSize,
                                     Size{quiz::kTextWidth, 0}, TextHAlignment::Center);
    text->setTextColor(screen::kBlack);
    text->setLineSpacing(quiz::kLineSpacing);
    text->setName("pertanyaan");
    // The texts are fetched through a function, so a press reads what is shown at that moment, not
    // what was there when the card was built. The second function refuses reading once the
    // question is judged or the screen is being left.
    auto speaker = readAloud_.button([this] { return shownTexts(); }, [this] {
        return !judged() && phase_ != Phase::Leaving && !exit_.hasBegun();
    });
    return quiz::buildCard({text, question_.image,
                            "Soal " + MyHelper::ToString(index_ + 1) + " dari " +
                                MyHelper::ToString(count_),
                            speaker, kCentredTextDrop});
}

void Bermain::buildOptions(Node& container) {
    options_.build(question_.options(), container, 1, [this](Button& b) { opsiClick(b); });
    // The growing entrance is for arrivals from elsewhere. When one question follows another the
    // options stand in place from the start, as do the panel and the help row.
    if (MyHelper::prevScene != screen::marker::kBermain) options_.growIn();
}

// Panel and options are built first because their heights decide how tall the scroll content is;
// only then can anything be placed. Positions count up from the bottom of the content, so
// everything is measured down from panelTop. With a panel 400 high, the help row lies at inner -
// 35 - 400 - 69 = inner - 504 and the options start at inner - 573.
void Bermain::buildPlay() {
    const Size visible = Director::instance().getVisibleSize();
    auto scroll = screen::listUnderHeader("bermain-scroll");
    scroll_ = scroll.get();
    Node& container = *scroll->getInnerContainer();

    auto panel = buildPanel();
    buildOptions(container);
    // Without a panel its height counts as 0, and the helps and options move up into its place.
    const float panelHeight = panel ? panel->getContentSize().height : 0;
    const float inner = screen::listInnerHeight(
        kPanelBelowTop + panelHeight + kFirstOptionGap + options_.height(), quiz::ToolsPanel::kRoomOver);
    scroll->setInnerContainerSize({visible.width, inner});

    const float panelTop = inner - kPanelBelowTop;
    if (panel) {
        panel->setPosition(visible.width / 2, panelTop);
        if (MyHelper::prevScene != screen::marker::kBermain) {
            panel->setScale(0);
            panel->runAction(screen::growIn());
        }
        panel_ = panel.get();
        container.addChild(panel);
    }
    // Under the panel lies the row of helps, then the options one under the other.
    options_.place(visible.width / 2, panelTop - panelHeight - kFirstOptionGap);
    buildHelps(container, panelTop - panelHeight - kHelpRowBelowPanel);
    mark_.build(container, "tanda", 2);
    mark_.onShow([this](const Node& mark) { tools_.makeRoomFor(mark, quiz::AnswerMark::seconds()); });
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, *scroll_);
}

// One help per question, and only those the question has room for: removing two wrong
// answers needs three, removing one or picking two needs one.
void Bermain::buildHelps(Node& container, float y) {
    helps_.build(container, y, MyHelper::prevScene != screen::marker::kBermain,
                 [this](Button* b) { hintClick(b); });
    // Four options leave 3 wrong ones and every help stays; three leave 2, which rules out
    // kHilang2; a single option leaves 0, which rules out all three. The cast to int comes before
    // the subtraction, so an empty list gives -1 and not a huge unsigned number.
    const int wrongAnswers = static_cast<int>(options_.all().size()) - 1;
    if (wrongAnswers <= 2) helps_.ruleOut(practice::HelpRow::kHilang2);
    if (wrongAnswers < 1) {
        helps_.ruleOut(practice::HelpRow::kHilang1);
        helps_.ruleOut(practice::HelpRow::kPilih2);
    }
}

// Builds the one dialog shared by the help question and the game-over question, with empty texts
// that showDialog() fills in. If the panel picture is missing it returns null and
// dialogParts_.panel stays unset, which showDialog() checks. Either button may be missing too.
std::shared_ptr<Node> Bermain::buildDialog() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("bermain/panel_hint.png");
    if (!panel) return nullptr;
    panel->setPosition(visible.width / 2, visible.height / 2 - kDialogDrop);
    auto title = Label::createWithTTF("", screen::kFont, 48);
    dialogParts_.title = title.get();
    panel->addChild(title, 1);
    auto message =
        Label::createWithTTF("", screen::kFont, 36, Size{kMessageWidth, 0}, TextHAlignment::Center);
    message->setTextColor(screen::kBlack);
    // Anchored at the top edge, so a longer message grows downwards from its fixed distance below
    // the title.
    message->setAnchorPoint({0.5f, 1});
    dialogParts_.message = message.get();
    panel->addChild(message, 1);
    const Color4 outline(172, 113, 78, 255);
    if (auto ya = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Ya", 48, outline,
                                       5, [this] { yaClick(); })) {
        dialogParts_.ya = ya.get();
        panel->addChild(ya, 1);
    }
    if (auto tidak = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Tidak", 48,
                                          outline, 5, [this] { tidakClick(); })) {
        dialogParts_.tidak = tidak.get();
        panel->addChild(tidak, 1);
    }
    dialogParts_.panel = panel.get();
    return panel;
}

void Bermain::buildFeedback() {
    const Size visible = Director::instance().getVisibleSize();
    rightAnswer_.build(*this, {visible.width / 2, visible.height - kFeedbackBelowTop},
                       screen::layer::kDim);
    if (auto feedback = Sprite::create("bermain/j-salah.png")) {
        feedback->setPosition(visible.width / 2, visible.height - kFeedbackBelowTop);
        // Scaled to nothing until wrongAnswer() pops it up; the popAway() calls shrink it again.
        feedback->setScale(0);
        feedback_ = feedback.get();
        // Over the dim, so the game-over picture shows above the darkened question.
        addChild(feedback, screen::layer::kDim);
    }
}

void Bermain::opsiClick(Button& button) {
    if (phase_ != Phase::Asking || exit_.hasBegun()) return;
    readAloud_.stop();
    if (twoPick_.isOn()) {
        pickTwo(button);
        return;
    }
    phase_ = Phase::Judging;  // from this tap on, every other tap is only a sound
    // The right option is recognised by its button's name "0", not by its place on the screen.
    // pickTwo() and removeWrongOptions() rely on the same name.
    if (button.getName() == "0") {
        right(button);
    } else {
        wrongAnswer(button);
    }
}

// Both picks show as chosen; the pair is right when either is.
void Bermain::pickTwo(Button& button) {
    const int p = button.getTag();
    const practice::TwoPick::Step step = twoPick_.pick(p);
    showPick(p);
    if (step != practice::TwoPick::Step::Judge) return;
    const quiz::Option* first = options_.atPosition(twoPick_.first());
    if (!first) return;
    phase_ = Phase::Judging;
    if (first->button->getName() == "0") {
        right(*first->button);
    } else if (button.getName() == "0") {
        right(button);
    } else {
        wrongAnswer(button);
        quiz::OptionList::showWrong(*first->button);
        mark_.showAnother("bermain/j_false.png", *first->button);
    }
}

void Bermain::showPick(int position) {
    options_.setLetterPressed(position, true);
    if (const quiz::Option* o = options_.atPosition(position))
        o->button->loadTextureNormal(kOptionPicked);
}

void Bermain::right(Button& button) {
    rightAnswer_.show(button);
    // If the mark cannot be shown, its follow-up would not run either, so the layer itself waits
    // 1.75 seconds and calls reload(). wrongAnswer() has the same kind of fallback.
    if (!mark_.show("bermain/j_true.png", button,
                    Sequence::create(DelayTime::create(0.25f),
                                     CallFunc::create([this] { reload(); })))) {
        runAction(
            Sequence::create(DelayTime::create(1.75f), CallFunc::create([this] { reload(); })));
    }
    quiz::OptionList::showRight(button);
    // Recorded at the tap, both in the store and in the table in memory, so going home while the
    // mark shows keeps the level solved.
    StoredKeys::solveLevel(stage_, index_);
    // A negative stage_ would turn into a very large number in the cast and fail this test, so the
    // one comparison covers both ends of the range.
    if (static_cast<size_t>(stage_) < MyHelper::data_score.size()) {
        auto& row = MyHelper::data_score[static_cast<size_t>(stage_)];
        if (static_cast<size_t>(index_) < row.size()) row[static_cast<size_t>(index_)] = 1;
    }
}

// The heart is lost at the tap, so leaving while the mark shows cannot keep it.
void Bermain::wrongAnswer(Button& button) {
    // The count before this mistake; the heart animation, the stored value and the choice of
    // picture all work from it. With 3 lives, 2 are stored. With 1, the store is refilled to
    // kMaxLives straight away and the phase becomes GameOver, so stored lives do not reach 0 here.
    const int lives = StoredKeys::nyawa();
    Audio::instance().playEffect("sound/tungg.mp3");
    Audio::instance().playEffect("sound/salah.mp3");
    quiz::OptionList::showWrong(button);
    practice::loseHeart(hearts_, lives, Director::instance().getVisibleSize().width / 2);
    if (lives > 1) {
        StoredKeys::setNyawa(lives - 1);
    } else {
        StoredKeys::setNyawa(practice::kMaxLives);
        phase_ = Phase::GameOver;
        // Nothing leaves or is shared while the game-over mark shows.
        if (header_.home) header_.home->setEnabled(false);
        if (share_.button()) share_.button()->setEnabled(false);
    }
    if (feedback_) {
        feedback_->setTexture(lives < 2 ? "bermain/j-gameOver.png" : "bermain/j-salah.png");
        feedback_->runAction(quiz::popAndHold());
    }
    auto after = CallFunc::create([this] { wrong(); });
    if (!mark_.show("bermain/j_false.png", button, after)) {
        runAction(Sequence::create(DelayTime::create(1.5f), after));
    }
}

// Runs once the wrong mark is done. The reduced number of lives is already stored, so it is just
// drawn here.
void Bermain::wrong() {
    if (phase_ == Phase::GameOver) {
        showGameOver();
        return;
    }
    const Size visible = Director::instance().getVisibleSize();
    practice::showLives(hearts_, StoredKeys::nyawa(), visible.width / 2);
    resetOptionPictures();
    if (feedback_) feedback_->runAction(screen::popAway(0.25f));
    // The player may have gone home while the mark was showing; going back to Asking would then
    // open the question again during the exit.
    if (phase_ != Phase::Leaving) phase_ = Phase::Asking;
}

void Bermain::showGameOver() {
    for (Sprite* heart : hearts_) heart->setVisible(false);
    // Whatever the tools panel saved stays off under the dialog.
    underTools_.forget();
    if (tools_.button()) tools_.button()->setEnabled(false);
    if (scroll_) scroll_->setTouchEnabled(false);
    setOptionsEnabled(false);
    if (header_.home) header_.home->setEnabled(false);
    showDialog(kGameOverTitle, kGameOverMessage);
}

// The message is set first because the panel takes its height from the wrapped text. A message 200
// high gives a panel of 200 + 260 = 460: title at 410, message from 350 down to 150, buttons at
// 80.
void Bermain::showDialog(const char* title, const char* message) {
    if (!dialogParts_.panel) return;
    dialogParts_.title->setString(title);
    dialogParts_.message->setString(message);
    const Size size{kDialogWidth, dialogParts_.message->getContentSize().height + kDialogRoom};
    dialogParts_.panel->setContentSize(size);
    dialogParts_.title->setPosition(size.width / 2, size.height - kDialogTitleBelowTop);
    dialogParts_.message->setPosition(size.width / 2, size.height - kMessageBelowTop);
    if (dialogParts_.ya) dialogParts_.ya->setPosition(kYaX, kDialogButtonsY);
    if (dialogParts_.tidak) dialogParts_.tidak->setPosition(kTidakX, kDialogButtonsY);
    dialog_.open();
}

void Bermain::yaClick() {
    if (phase_ == Phase::HelpAsked) {
        // Moved on before the dialog closes, so a second tap on either button, or a late
        // showDialogHint(), no longer finds the help waiting for an answer.
        phase_ = Phase::HelpTaken;
        screen::playTouchSound();
        helps_.markUsed();
        // close() returns false when it will not run the callback, so the next step is then called
        // directly. The other callers of close() follow the same pattern; without it the phase
        // would stay stuck between two states.
        if (!dialog_.close([this] { habisCloseIklan(); })) habisCloseIklan();
        return;
    }
    if (phase_ != Phase::GameOver) return;
    screen::playTouchSound();
    lanjutMain();
}

void Bermain::lanjutMain() {
    if (phase_ != Phase::GameOver) return;
    // Judging matches neither dialog button nor an option tap, so nothing else can act while the
    // dialog goes away.
    phase_ = Phase::Judging;  // until the dialog has closed
    // Reached from the host before the dialog has grown: the player goes on all the same.
    if (!dialog_.close([this] { resume(); })) resume();
    if (feedback_) feedback_->runAction(screen::popAway(0.25f));
}

// Undoes what wrongAnswer() and showGameOver() switched off: home, share, tools, scrolling and the
// options. The lives are only drawn, since wrongAnswer() has already stored the full number. A
// control newly disabled at game over must be enabled here as well.
void Bermain::resume() {
    const Size visible = Director::instance().getVisibleSize();
    practice::showLives(hearts_, practice::kMaxLives, visible.width / 2);
    resetOptionPictures();
    setOptionsEnabled(true);
    if (header_.home) header_.home->setEnabled(true);
    if (share_.button()) share_.button()->setEnabled(true);
    if (tools_.button()) tools_.button()->setEnabled(true);
    if (scroll_) scroll_->setTouchEnabled(true);
    phase_ = Phase::Asking;
}

void Bermain::tidakClick() {
    // While a help dialog is closing the phase is HelpTaken and declineHelp() does nothing, so a
    // late tap on this button cannot undo a help already accepted.
    if (phase_ == Phase::HelpAsked || phase_ == Phase::HelpTaken) {
        declineHelp();
        return;
    }
    if (phase_ != Phase::GameOver) return;
    phase_ = Phase::Leaving;
    screen::playTouchSound();
    StoredKeys::resetSubject(stage_, MyHelper::data_score);
    engine::log("semua button di set enable false");
    setOptionsEnabled(false);
    if (header_.home) header_.home->setEnabled(false);
    if (feedback_) feedback_->runAction(screen::popAway(0.25f));
    auto closed = [this] {
        HitungSoalBenar();
        leaveToGrid(kLeaveSeconds);
        if (panel_) panel_->runAction(screen::shrinkOut());
        shrinkPlay();
    };
    if (!dialog_.close(closed)) closed();
}

// Goes on after a right answer: to the next question, or to the finished panel after the last.
// With 10 questions, index_ 8 leads to 9, while index_ 9 gives 10 < 10, which is false, and ends
// the subject. If the player has already gone home, the late call from the mark stops at the first
// line.
void Bermain::reload() {
    if (phase_ == Phase::Leaving) return;
    phase_ = Phase::Leaving;
    readAloud_.stop();
    setOptionsEnabled(false);
    if (header_.home) header_.home->setEnabled(false);
    if (index_ + 1 < count_) {
        // Written before the switch, because the next screen reads its question number from here
        // while it is being set up.
        MyHelper::soal = index_ + 1;
        engine::log("semua button di set enable false");
        screen::switchTo(*this, screen::marker::kBermain, [] { return Bermain::createScene(); });
        return;
    }
    HitungSoalBenar();
    // Has to come before the leaving animations are started below, so that it cannot stop them.
    MyHelper::StopAllChildAction(this);
    runAction(Sequence::create(DelayTime::create(kLastLeaveSeconds),
                               CallFunc::create([this] { showFinished(); })));
    if (panel_) {
        const Size visible = Director::instance().getVisibleSize();
        // The wait of 0.25 and the move of 0.5 seconds add up to kLastLeaveSeconds, so the
        // finished panel appears just as the question has moved away.
        panel_->runAction(Sequence::create(DelayTime::create(0.25f),
                                           MoveTo::create(0.5f, {0, visible.height + 109})));
    }
    shrinkPlay();
}

// Leaving is allowed while an answer is being judged; its result is already stored by then. At
// game over it is refused, as the dialog has to be answered first. Phase and pictures change only
// once exit_ has accepted the exit.
void Bermain::homeClick() {
    if (phase_ == Phase::GameOver || phase_ == Phase::Leaving) return;
    if (!exit_.leave(*this, kLeaveSeconds, screen::marker::kBermain,
                     [] { return Soal::createScene(); }))
        return;
    phase_ = Phase::Leaving;
    readAloud_.stop();
    HitungSoalBenar();
    if (panel_) panel_->runAction(screen::shrinkOut());
    shrinkPlay();
}

// The switch runs on the layer, so a missing picture never keeps the player here.
void Bermain::leaveToGrid(float seconds) {
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] {
                                   screen::switchTo(*this, screen::marker::kBermain,
                                                    [] { return Soal::createScene(); });
                               })));
}

void Bermain::showFinished() {
    const int stars = practice::finishedStars(StoredKeys::nyawa());
    addModal(finished_.modal(), practice::buildFinishedPanel(finished_, subjectName_, stars),
             {.dimOpacity = 125});
    Audio::instance().playEffect("sound/star.mp3");
    finished_.show([this] {
        screen::switchTo(*this, screen::marker::kBermain, [] { return Soal::createScene(); });
    });
}

// Shared by the ways out that animate the play area. The question panel is left to the callers,
// because reload() slides it up while the others shrink it.
void Bermain::shrinkPlay() {
    for (const quiz::Option& o : options_.all()) o.button->runAction(screen::shrinkOut());
    for (Button* b : helps_.buttons()) b->runAction(screen::shrinkOut());
    if (feedback_) feedback_->runAction(FadeOut::create(quiz::kQuickFade));
    rightAnswer_.hide();
    mark_.hide();
}

void Bermain::setOptionsEnabled(bool on) {
    options_.setEnabled(on);
}

void Bermain::setAnswerControlsEnabled(bool on) {
    setOptionsEnabled(on);
    if (header_.home) header_.home->setEnabled(on);
}

// A first pick of two stays chosen: the next pick is judged with it.
void Bermain::resetOptionPictures() {
    options_.resetPictures();
    if (!twoPick_.hasFirst()) return;
    // All letters are released before the first pick is painted again, so the other option of a
    // judged pair does not stay marked as chosen.
    for (const quiz::Option& o : options_.all()) options_.setLetterPressed(o.position, false);
    showPick(twoPick_.first());
}

// A finished subject's panel goes on; else the help panel first, then the tools panel (a
// sliding one lets the key go), then an open dialog, then the way home.
void Bermain::keyBack() {
    readAloud_.stop();
    if (finished_.isShown()) {
        finished_.goOn();
    } else if (!helpPanel_.check().modal().isClosed()) {
        // The check belongs to the help panel and is tested before it, so one press of the key
        // cancels the check and leaves the panel itself open.
        helpPanel_.check().cancel();
    } else if (!helpPanel_.modal().isClosed()) {
        helpPanel_.closeClick();
    } else if (!tools_.isClosed()) {
        tools_.close();
    } else if (!dialog_.isClosed()) {
        // Has the same effect as the Tidak button: it declines a help that is being asked for, but
        // at game over it gives up the subject and resets it.
        tidakClick();
    } else {
        homeClick();
    }
}

// A help is asked for only while the question waits for an answer and nothing covers it.
void Bermain::hintClick(Button* button) {
    screen::playTouchSound();
    if (!button || phase_ != Phase::Asking || exit_.hasBegun()) return;
    if (!dialog_.isClosed() || !helpPanel_.modal().isClosed()) return;
    readAloud_.stop();
    const int kind = button->getTag();
    if (kind == practice::HelpRow::kLamp) {
        openHelpPanel();
    } else if (hint_.value() < 1) {
        // The message sends the player to the lamp, so the lamp must take the press.
        helps_.setLampEnabled(true);
        MessageBox::show(kNoHelpMessage, kNoHelpTitle);
    } else {
        askForHelp(kind);
    }
}

void Bermain::askForHelp(int kind) {
    const practice::HelpDialogText text = practice::helpDialogText(kind);
    // A kind without a dialog text, or a help after one was already used on this question, leaves
    // the phase and the controls untouched.
    if (!text.title || helps_.used()) return;
    // Kept because the help is applied later, after the player or the host has answered and the
    // dialog has closed.
    hintKind_ = kind;
    phase_ = Phase::HelpAsked;
    helps_.setHelpsEnabled(false);
    setAnswerControlsEnabled(false);
    showDialog(text.title, text.message);
}

void Bermain::declineHelp() {
    if (phase_ != Phase::HelpAsked) return;
    // HelpTaken covers the time the dialog takes to close, so a help granted by the host in the
    // meantime is not applied to a question the player has declined it for.
    phase_ = Phase::HelpTaken;
    screen::playTouchSound();
    auto closed = [this] {
        phase_ = Phase::Asking;
        setAnswerControlsEnabled(true);
        helps_.setHelpsEnabled(true);
    };
    if (!dialog_.close(closed)) closed();
}

// The common end of an accepted help, reached from the Ya button and from the host's answer. The
// question is open for answers again before the help takes effect, so a two-option pick can start
// with the next tap.
void Bermain::habisCloseIklan() {
    phase_ = Phase::Asking;
    setAnswerControlsEnabled(true);
    helps_.setHelpsEnabled(true);  // the lamp; the helps stay used
    applyHelp(hintKind_);
}

// The host answers a help asked for: only the dialog still waiting for an answer takes it.
void Bermain::showDialogHint() {
    if (phase_ != Phase::HelpAsked) {
        engine::log("Bermain: no help is being asked for; the granted help is not applied");
        return;
    }
    phase_ = Phase::HelpTaken;
    helps_.markUsed();
    // The cost is taken when the dialog has closed, right before the help is applied.
    auto closed = [this] {
        hint_.spend(practice::helpCost(hintKind_));
        habisCloseIklan();
    };
    if (!dialog_.close(closed)) closed();
}

void Bermain::addHintAmount() { helpPanel_.addHintAmount(); }

void Bermain::applyHelp(int kind) {
    if (kind == practice::HelpRow::kPilih2) {
        twoPick_.start();
    } else {
        removeWrongOptions(practice::wrongOptionsRemoved(kind));
    }
}

void Bermain::removeWrongOptions(int count) {
    // Candidates are wrong options still on the screen, so one that is already gone is not drawn
    // again and the right answer is not among them. Positions are collected first and the options
    // removed afterwards, so the list is not changed while it is being walked.
    std::vector<int> shownWrong;
    for (const quiz::Option& o : options_.all())
        if (!o.removed && o.button->getName() != "0") shownWrong.push_back(o.position);
    for (int position : practice::drawWrongOptions(shownWrong, count)) options_.remove(position);
}

void Bermain::openHelpPanel() {
    // If the panel does not open, the controls stay as they are; helpPanelClosed() would not come
    // to switch them back on.
    if (!helpPanel_.open()) return;
    helps_.setHelpsEnabled(false);
    setAnswerControlsEnabled(false);
}

void Bermain::helpPanelClosed() {
    helps_.setHelpsEnabled(true);
    setAnswerControlsEnabled(true);
}

quiz::ReadAloud::Texts Bermain::shownTexts() const {
    return {question_.pertanyaan, options_.shownTexts()};
}

// Writes the totals to the log and changes nothing. Solved levels hold 1, so the sum of the
// entries is the number solved: rows {1, 0, 1} and {1, 0} give a total of 5 and 3 done.
void Bermain::HitungSoalBenar() {
    int total = 0, done = 0;
    for (const auto& row : MyHelper::data_score) {
        total += static_cast<int>(row.size());
        for (int v : row) done += v;
    }
    engine::log("total soal : %d", total);
    engine::log("total done: %d", done);
}
