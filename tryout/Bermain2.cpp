/*
 * Runs the timed exam of one subject, steered by phase_. init draws the questions and builds the
 * screen with its play parts hidden; mulaiClick lets them grow in and starts the clock. A tap then
 * goes through opsiClick to judge, and a delayed reload brings the next question or ends the exam,
 * while hitung may end it at any tick, so delayed callbacks test ended() again. Answers gather in
 * log_ as XML items, which endExam stores with the score and hands to the result screen; leaving
 * through yaClick stores nothing.
 */
#include "tryout/Bermain2.h"

#include <algorithm>
#include <cmath>

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "quiz/QuestionCard.h"
#include "tryout/AnswerRecord.h"
#include "tryout/PilihMapel.h"
#include "tryout/TryoutScreens.h"

using namespace engine;

namespace {

// The key under which the clock is scheduled; endExam and yaClick stop the clock by it.
const char* const kTimerStep = "hitung";
// Marks the wait between an answer and the next question, so that ending or leaving the exam can
// cancel it.
constexpr int kFeedbackTag = 2201;

// Header.
constexpr float kHomeInset = 10, kTimerTextX = 181, kTimerTextBelowTop = 38, kHeaderAway = 109;
// The question area under the header.
constexpr float kCardBelowTop = 125, kCountersBelowTop = 50, kCounterDX = 157;
// Measured inside the counter picture, from its left edge and its top.
constexpr float kCounterTextX = 144, kCounterTextBelowTop = 44;
// The card: shorter texts take the larger size.
constexpr size_t kShortText = 25;  // bytes
// A question of 24 bytes gets size 50, one of 25 bytes gets 35. Letters outside ASCII take more
// than one byte and reach the limit sooner.
constexpr float kShortTextSize = 50, kTextSize = 35;
// The options under the card.
constexpr float kFirstOptionGap = 38;
// Timings.
constexpr float kFeedbackSeconds = 1.5f, kSwitchHalf = 0.25f, kEndSeconds = 0.75f;
// Seconds left on the clock when the beeps begin.
constexpr float kBeepFrom = 10;
// In the last seconds the clock turns red and pulses with each beep.
constexpr float kPulseScale = 1.25f, kPulseUp = 0.12f, kPulseDown = 0.3f;
constexpr int kPulseTag = 2202;
const Color4 kClockRed(255, 70, 60, 255);
// The time-up panel.
constexpr float kTimeUpWidth = 600, kTimeUpHeight = 400, kTimeUpTextBelowTop = 170;
constexpr float kTimeUpTextSize = 40, kTimeUpTextWidth = 540;
// The intro panel, by distance from its top.
constexpr float kIntroSize = 600, kIntroAboveCentre = 55, kIntroDim = 100;
constexpr float kIntroTitle = 44, kIntroMapelCaption = 150, kIntroMapel = 200,
                kIntroTimeCaption = 300;
constexpr float kIntroTime = 350, kIntroStart = 480, kIntroStartScale = 0.8f;
// The exit confirmation, by distance from its top.
constexpr float kConfirmMessageBelowTop = 137, kConfirmMessageWidth = 600,
                kConfirmButtonsBelowTop = 303;
constexpr float kConfirmMessageX = 313, kYaX = 162, kTidakX = 463;
// The tools button, from the bottom right.

const Color4 kGreen(screen::kBackdropGreen);
const char* const kConfirmMessage =
    "Apakah kamu yakin ingin keluar? Semua jawaban benar di mata pelajaran ini akan direset.";

}  // namespace

std::shared_ptr<Scene> Bermain2::createScene() {
    return screen::createScene<Bermain2>();
}

namespace {
// Registers the screen's name and factory as a side effect of static initialisation, so this
// object is needed although nothing here refers to it.
const screen::Registration kScreen{"Bermain2", Bermain2::createScene};
}

// The order matters: the questions are chosen first because buildPlay shows the first one and
// buildIntro prints the subject's name, and the reader is attached before buildPlay because each
// card asks it for a speaker button.
bool Bermain2::init() {
    start("Bermain2", "", [this] { keyBack(); });
    readAloud_.attach(*this);
    // The card is passed as a function because showQuestion replaces it for each question, while
    // options_ stays the same object with new contents.
    readAloud_.markParts([this] { return card_; }, options_);
    screen::playBackgroundMusic();
    chooseQuestions();
    buildHeader();
    buildPlay();
    buildTools();
    buildIntro();
    addModal(exitConfirm_, buildExitConfirm());
    auto timeUp = timeUp_.build("waktu-habis", "Waktu Habis!", {kTimeUpWidth, kTimeUpHeight});
    auto text = Label::createWithTTF("Waktu mengerjakan sudah selesai. Ayo lihat nilaimu!",
                                     screen::kFont, kTimeUpTextSize, Size{kTimeUpTextWidth, 0},
                                     TextHAlignment::Center);
    text->setTextColor(screen::kBlack);
    text->setPosition(kTimeUpWidth / 2, kTimeUpHeight - kTimeUpTextBelowTop);
    timeUp->addChild(text, 1);
    addModal(timeUp_.modal(), timeUp, {.dimOpacity = 125});
    return true;
}

// Fills order_ with different random indexes into bank_, the order in which the exam asks. A bank
// of three questions might give 2, 0, 1. An unknown subject leaves both lists empty, and
// mulaiClick then ends the exam at once.
void Bermain2::chooseQuestions() {
    stage_ = MyHelper::stage;
    if (const auto subject = QuestionBank::subject(stage_)) {
        namaMapel_ = subject->nama_mapel;
        bank_ = QuestionBank::questions(subject->soal);
    } else {
        log("Bermain2: subject %d is not in the question bank", stage_);
    }
    const int n = static_cast<int>(bank_.size());
    // count is at most n, so an unused index is left for each draw and the redrawing below can
    // end. With an empty bank it is 0 and no number is drawn from the empty range.
    const int count = std::min(n, kMaxQuestions);
    while (static_cast<int>(order_.size()) < count) {
        int draw = Random::intIn(0, n - 1);
        while (std::find(order_.begin(), order_.end(), draw) != order_.end())
            draw = Random::intIn(0, n - 1);
        order_.push_back(draw);
    }
    if (!order_.empty()) log("index_soal : %d", order_.front());
}

void Bermain2::buildHeader() {
    header_ = screen::addHeader(*this, "", [this] { homeClick(); });
    if (header_.home) {
        header_.home->setAnchorPoint({0, 1});
        header_.home->setPosition(kHomeInset, screen::kHeaderHeight - kHomeInset);
    }
    // Without a header strip the clock hangs on the layer itself.
    Node* parent = header_.strip ? static_cast<Node*>(header_.strip) : this;
    const Size visible = Director::instance().getVisibleSize();
    auto box = Sprite::create("bermain/timer.png");
    auto label = Label::createWithTTF(MyHelper::ToTime(remaining_), screen::kFont, 48);
    label->setName("bermain2-timer");
    timerText_ = label.get();
    // With its picture the clock is a child of the box and is placed inside it; without one it is
    // placed straight in the header and timerBox_ is not set, which is why yaClick tests it.
    if (box) {
        const Size size = box->getContentSize();
        box->setPosition(visible.width / 2, screen::kHeaderHeight / 2);
        label->setPosition(kTimerTextX, size.height - kTimerTextBelowTop);
        box->addChild(label);
        // Lets the digits fade together with the box.
        box->setCascadeOpacityEnabled(true);
        box->setOpacity(0);
        box->runAction(FadeIn::create(0.5f));
        timerBox_ = box.get();
        parent->addChild(box, 1);
    } else {
        label->setPosition(visible.width / 2, screen::kHeaderHeight / 2);
        parent->addChild(label, 1);
    }
}

void Bermain2::buildPlay() {
    auto scroll = screen::listUnderHeader("bermain2-scroll");
    scroll_ = scroll.get();
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, *scroll_);
    Node& container = *scroll->getInnerContainer();

    // Builds one counter at scale 0, to grow in at the start. Without its picture the result stays
    // empty, so box and number are tested before use. The container owns the nodes; the counter
    // keeps plain pointers to them.
    auto counter = [&](const char* file) {
        Counter made;
        auto sprite = Sprite::create(file);
        if (!sprite) return made;
        auto number = screen::label("0", 48, screen::kBlack);
        number->setPosition(kCounterTextX, sprite->getContentSize().height - kCounterTextBelowTop);
        made = {sprite.get(), number.get()};
        sprite->addChild(number);
        sprite->setScale(0);
        container.addChild(sprite, 1);
        return made;
    };
    benarCounter_ = counter("bermain/jawaban_benar.png");
    salahCounter_ = counter("bermain/jawaban_salah.png");
    mark_.build(container, "bermain2-mark", 3);
    mark_.onShow([this](const Node& mark) { tools_.makeRoomFor(mark, quiz::AnswerMark::seconds()); });
    if (auto cross = Sprite::create("bermain/j_false1.png")) {
        cross->setScale(0);
        cross_ = cross.get();
        // The cross hangs on the layer and not in the scrolled container, so it keeps its place on
        // the screen while the question scrolls.
        addChild(cross, screen::layer::kContent + 1);
    }
    rightAnswer_.build(*this, {}, screen::layer::kContent + 6);
    // Comes after the counters, the cross and the banner because it positions them. The first
    // question is laid out at full size and then shrunk to 0 until mulaiClick lets it grow.
    showQuestion(false);
    if (card_) card_->setScale(0);
    for (const quiz::Option& o : options_.all()) o.button->setScale(0);
}

// The calculator and scribble pad of practice play. The button waits at scale 0 for the start;
// the panel covers the question, and closing it gives the question back while the exam runs.
void Bermain2::buildTools() {
    quiz::ToolsPanel::Hooks hooks;
    hooks.opening = [this] {
        // A question being read aloud would go on under the panel, so the voice stops first.
        readAloud_.stop();
        setPlayEnabled(false);
    };
    hooks.closed = [this] {
        // The panel is also closed by endExam, which has set the phase to Ended by then, so
        // closing it there does not hand the question back.
        if (!canAnswer()) return;
        setPlayEnabled(true);
        if (header_.home) header_.home->setEnabled(true);
    };
    hooks.allowed = [this] { return canAnswer(); };
    tools_.build(*this, *this, std::move(hooks), false);
}

void Bermain2::buildIntro() {
    const Size visible = Director::instance().getVisibleSize();
    auto dim = ColorLayer::create(Color4(0, 0, 0, 255), visible.width, visible.height);
    dim->setOpacity(0);
    dim->runAction(FadeTo::create(0.5f, static_cast<uint8_t>(kIntroDim)));
    // Nothing under the intro reacts until the exam has started.
    auto swallow = TouchListener::createOneByOne();
    swallow->setSwallowTouches(true);
    // Takes touches until the exam has started; after that it declines them, though the faded
    // layer is still in place.
    swallow->onTouchBegan = [this](const Touch&) { return !started(); };
    dim->addTouchListener(swallow);
    introDim_ = dim.get();
    addChild(dim, screen::layer::kDim);

    auto panel = Scale9Sprite::create("hint/kotak.png");
    if (!panel) return;
    panel->setContentSize({kIntroSize, kIntroSize});
    panel->setName("bermain2-intro");
    // Starts with its centre 300 below the screen's lower edge, which just hides a panel 600 high,
    // and then rises to a little above the middle.
    panel->setPosition(visible.width / 2, -kIntroSize / 2);
    panel->runAction(EaseBackOut::create(
        MoveTo::create(0.5f, {visible.width / 2, visible.height / 2 + kIntroAboveCentre})));
    // Turns a distance from the panel's top into a height from its bottom: the subject's name, 200
    // below the top, sits at 600 - 200 = 400.
    auto place = [&](LabelPtr label, float belowTop) {
        label->setPosition(kIntroSize / 2, kIntroSize - belowTop);
        panel->addChild(label, 1);
    };
    place(Label::createWithTTF("Try Out", screen::kFont, 48), kIntroTitle);
    place(screen::label("MATA PELAJARAN :", 36, screen::kBlack), kIntroMapelCaption);
    place(screen::label(namaMapel_, 48, kGreen), kIntroMapel);
    place(screen::label("WAKTU PENGERJAAN :", 36, screen::kBlack), kIntroTimeCaption);
    place(screen::label(MyHelper::ToString(static_cast<int>(kExamSeconds / 60)) + " Menit", 48, kGreen),
          kIntroTime);
    if (auto mulai = Button::create("mainmenu/btn_mulai.png", "mainmenu/btn_mulai2.png")) {
        mulai->setScale(kIntroStartScale);
        mulai->setPosition(kIntroSize / 2, kIntroSize - kIntroStart);
        mulai->addClickEventListener([this](Button*) { mulaiClick(); });
        panel->addChild(mulai, 1);
    }
    intro_ = panel.get();
    addChild(panel, screen::layer::kPanel);
}

// Builds the panel for addModal without showing it. Both buttons are placed from the panel's top,
// and one that could not be made is left out.
std::shared_ptr<Node> Bermain2::buildExitConfirm() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = screen::pictureOrStandIn("mainmenu/panel_exit.png");
    panel->setPosition(visible.width / 2, visible.height / 2 + kIntroAboveCentre);
    panel->setName("bermain2-confirm");
    const Size size = panel->getContentSize();
    auto message = Label::createWithTTF(kConfirmMessage, screen::kFont, 36,
                                        Size{kConfirmMessageWidth, 0}, TextHAlignment::Center);
    message->setPosition(kConfirmMessageX, size.height - kConfirmMessageBelowTop);
    panel->addChild(message, 1);
    const Color4 outline(172, 113, 78, 255);
    if (auto ya = screen::titledButton("mainmenu/button.png", "mainmenu/button2.png", "Ya", 38,
                                       outline, 5, [this] { yaClick(); })) {
        ya->setPosition(kYaX, size.height - kConfirmButtonsBelowTop);
        panel->addChild(ya, 1);
    }
    if (auto tidak = screen::titledButton("mainmenu/button.png", "mainmenu/button2.png", "Tidak",
                                          38, outline, 5, [this] { tidakClick(); })) {
        tidak->setPosition(kTidakX, size.height - kConfirmButtonsBelowTop);
        panel->addChild(tidak, 1);
    }
    return panel;
}

// Returns the card and, through height, the room it takes; without a card the height is 0, so
// showQuestion can still lay out the options.
std::shared_ptr<Node> Bermain2::buildCard(const Question& question, float& height) {
    auto label = screen::label(question.pertanyaan,
                               question.pertanyaan.size() < kShortText ? kShortTextSize : kTextSize, screen::kBlack);
    label->setLineSpacing(quiz::kLineSpacing);
    label->setMaxLineWidth(quiz::kTextWidth);
    label->setName("bermain2-soal");
    // The texts are fetched when needed and not copied now. The button answers just while a
    // question is open, so not during the verdict on an answer.
    auto speaker = readAloud_.button([this] { return shownTexts(); },
                                     [this] { return canAnswer() && phase_ == Phase::Asking; });
    // pos_ counts from 0, so the third of ten questions reads "Soal 3 dari 10".
    auto card = quiz::buildCard({label, question.image,
                                 "Soal " + MyHelper::ToString(pos_ + 1) + " dari " +
                                     MyHelper::ToString(static_cast<int>(order_.size())),
                                 speaker});
    height = card ? card->getContentSize().height : 0;
    return card;
}

// Replaces the question in the scrolled area. Heights count up from the container's bottom, so
// card and options are built first, their sizes give the inner height, and then everything is
// placed down from it. With an inner height of 1200 and a card 300 high, the card goes to 1200 -
// 125 = 1075 and the options to 1075 - 300 - 38 = 737.
void Bermain2::showQuestion(bool narrow) {
    if (card_) card_->removeFromParent();
    // Cleared at once, so no pointer to the removed card remains if no new one can be built.
    card_ = nullptr;
    options_.clear();
    const Size visible = Director::instance().getVisibleSize();
    if (order_.empty()) {
        scroll_->setInnerContainerSize({visible.width, screen::listHeight()});
        return;
    }
    const Question& question = bank_[static_cast<size_t>(order_[static_cast<size_t>(pos_)])];
    log("index soal : %d", order_[static_cast<size_t>(pos_)]);
    float cardHeight = 0;
    auto card = buildCard(question, cardHeight);
    options_.build(question.options(), *scroll_->getInnerContainer(), 2,
                   [this](Button& b) { opsiClick(b); });
    const float inner = std::floor(screen::listInnerHeight(
        kCardBelowTop + cardHeight + kFirstOptionGap + options_.height(), quiz::ToolsPanel::kRoomOver));
    scroll_->setInnerContainerSize({visible.width, inner});
    // The last question may have been left scrolled down.
    scroll_->jumpToTop();
    if (card) {
        card->setPosition(visible.width / 2, inner - kCardBelowTop);
        card->setName("bermain2-card");
        card_ = card.get();
        scroll_->getInnerContainer()->addChild(card, 1);
    }
    if (benarCounter_.box)
        benarCounter_.box->setPosition(visible.width / 2 - kCounterDX, inner - kCountersBelowTop);
    if (salahCounter_.box)
        salahCounter_.box->setPosition(visible.width / 2 + kCounterDX, inner - kCountersBelowTop);
    // The verdicts over the card: the cross of a wrong answer, the banner of a right one.
    const Vec2 cardMiddle{visible.width / 2,
                          visible.height - screen::kHeaderHeight - kCardBelowTop - cardHeight / 2};
    // Uses screen heights, unlike the card, because the verdicts do not scroll with the container.
    if (cross_) cross_->setPosition(cardMiddle);
    rightAnswer_.place(cardMiddle);
    options_.place(visible.width / 2, inner - kCardBelowTop - cardHeight - kFirstOptionGap);
    for (const quiz::Option& o : options_.all()) {
        // The second half of the turn begun in reload: the new parts start with no width and widen
        // to full size.
        if (narrow) {
            o.button->setScaleX(0);
            o.button->runAction(ScaleTo::create(kSwitchHalf, 1, 1));
        }
        // Before the start, or while the tools or the exit question are open, the new options stay
        // disabled until setPlayEnabled(true) is called.
        o.button->setEnabled(canAnswer());
    }
    if (narrow && card_) {
        card_->setScaleX(0);
        card_->runAction(ScaleTo::create(kSwitchHalf, 1, 1));
    }
}

void Bermain2::mulaiClick() {
    // A second tap on the start button finds another phase and does nothing.
    if (phase_ != Phase::Intro) return;
    phase_ = Phase::Starting;
    screen::playTouchSound();
    const Size visible = Director::instance().getVisibleSize();
    if (intro_) {
        intro_->runAction(EaseBackIn::create(MoveTo::create(
            0.5f, {visible.width / 2, visible.height + intro_->getContentSize().height})));
    }
    if (introDim_) introDim_->runAction(FadeOut::create(0.5f));
    if (order_.empty()) {
        // Nothing to ask: the exam is over at once, with nothing right.
        log("Bermain2: subject %d has no questions; the exam ends at once", stage_);
        endExam();
        return;
    }
    StoredKeys::beginTryoutIfIdle(stage_);
    // The clock starts after the intro has slid away for half a second, so that time is not taken
    // from the exam.
    runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([this] {
            if (ended()) return;
            // Set before readIfChosen below, which stays silent in any other phase.
            phase_ = Phase::Asking;
            setPlayEnabled(true);
            // Any of these may be missing; they are cast to Node so that one loop can hold them.
            for (Node* n : {static_cast<Node*>(benarCounter_.box), static_cast<Node*>(salahCounter_.box),
                            static_cast<Node*>(card_), static_cast<Node*>(tools_.button())}) {
                if (n) n->runAction(screen::growIn());
            }
            options_.growIn();
            // One tick a second; hitung gets the time that has really passed.
            schedule([this](float dt) { hitung(dt); }, 1.0f, kTimerStep);
            readIfChosen();
        })));
}

// True while the exam runs and nothing covers it. The phase of a question is not part of it:
// during the verdict this can still be true, so opsiClick and the reading aloud also ask for
// Asking.
bool Bermain2::canAnswer() const {
    return started() && !ended() && tools_.isClosed() && exitConfirm_.isClosed();
}

void Bermain2::opsiClick(Button& sender) {
    if (phase_ != Phase::Asking || !canAnswer()) return;
    // Only an option of the question shown counts.
    if (!options_.find(sender)) return;
    // Set before judging, so a tap on another option during the 1.5 seconds of feedback is ignored
    // and each question is counted once.
    phase_ = Phase::Judged;
    readAloud_.stop();
    judge(sender);
}

// log_ holds finished XML with the texts already escaped, ready for the recordXml that takes a
// string.
void Bermain2::appendItem(const std::string& soal, const std::string& benar,
                          const std::string& jawabanmu) {
    log_ += tryout::itemXml({soal, benar, jawabanmu});
}

// The option whose button is named "0" is the right one, wherever it stands. A right answer is
// logged with its own text as both correct and given answer, so the item compares as correct when
// read back. For a wrong one the right option is searched, lit up and logged beside the chosen
// text.
void Bermain2::judge(Button& button) {
    const Question& question = bank_[static_cast<size_t>(order_[static_cast<size_t>(pos_)])];
    const quiz::Option* picked = options_.find(button);
    const std::string chosen = picked ? picked->text : std::string();
    if (button.getName() == "0") {
        rightAnswer_.show(button);
        quiz::OptionList::showRight(button);
        ++benar_;
        if (benarCounter_.number) benarCounter_.number->setString(MyHelper::ToString(benar_));
        appendItem(question.pertanyaan, chosen, chosen);
    } else {
        Audio::instance().playEffect("sound/tungg.mp3");
        Audio::instance().playEffect("sound/salah.mp3");
        if (cross_) {
            cross_->setTexture("bermain/j_false1.png");
            cross_->runAction(quiz::popHoldShrink());
        }
        quiz::OptionList::showWrong(button);
        // The bank's text is used if no shown option carries the name "0".
        std::string right = question.jawaban_benar;
        for (const quiz::Option& o : options_.all()) {
            if (o.button->getName() == "0") {
                quiz::OptionList::showRight(*o.button);
                right = o.text;
            }
        }
        ++salah_;
        if (salahCounter_.number) salahCounter_.number->setString(MyHelper::ToString(salah_));
        appendItem(question.pertanyaan, right, chosen);
    }
    mark_.show(button.getName() == "0" ? "bermain/j_true.png" : "bermain/j_false.png", button);
    // The next question follows on the layer, so no animation stopped under it can hold it.
    auto next = Sequence::create(DelayTime::create(kFeedbackSeconds),
                                 CallFunc::create([this] { reload(); }));
    next->setTag(kFeedbackTag);
    runAction(next);
}

// Moves on after the feedback. In an exam of ten, pos_ 9 is the last question: 9 + 1 >= 10 ends
// the exam.
void Bermain2::reload() {
    if (ended()) return;
    readAloud_.stop();
    if (pos_ + 1 >= static_cast<int>(order_.size())) {
        endExam();
        return;
    }
    ++pos_;
    log("reload");
    log("index selanjutnya : %d", order_[static_cast<size_t>(pos_)]);
    // The old options are done: disabled before they narrow, so no tap on them counts.
    for (const quiz::Option& o : options_.all()) {
        o.button->setEnabled(false);
        o.button->runAction(ScaleTo::create(kSwitchHalf, 0, 1));
    }
    if (card_) card_->runAction(ScaleTo::create(kSwitchHalf, 0, 1));
    // Waits until the old card and options have narrowed, then builds the new ones. The phase
    // stays Judged in between, so nothing can be answered during the turn.
    runAction(Sequence::create(DelayTime::create(kSwitchHalf), CallFunc::create([this] {
                                   if (ended()) return;
                                   showQuestion(true);
                                   phase_ = Phase::Asking;
                                   readIfChosen();
                               })));
}

// One tick of the clock. It also runs while the tools or the exit question are open, since neither
// unschedules it.
void Bermain2::hitung(float elapsed) {
    if (ended()) return;
    // Takes off the time passed and not a fixed second, so a late tick does not lengthen the exam.
    remaining_ -= elapsed;
    if (timerText_) timerText_->setString(MyHelper::ToTime(std::max(remaining_, 0.0f)));
    if (remaining_ <= kBeepFrom) {
        Audio::instance().playEffect("sound/beep.mp3");
        pulseClock();
    }
    if (remaining_ > 0) return;
    remaining_ = 0;
    // Answered questions are counted in benar_ or salah_, so their sum is the position of the
    // first open one. With 7 right and 5 wrong of 20, positions 12 to 19 are added as not done. A
    // question whose verdict is still showing is already counted and is not logged twice.
    for (size_t p = static_cast<size_t>(benar_ + salah_); p < order_.size(); ++p) {
        const Question& question = bank_[static_cast<size_t>(order_[p])];
        appendItem(question.pertanyaan, question.jawaban_benar, tryout::kBelumDikerjakan);
    }
    endExam(true);
}

void Bermain2::pulseClock() {
    if (!timerText_) return;
    timerText_->setTextColor(kClockRed);
    // Ends the last pulse and resets the scale, so a pulse cut short does not leave the clock
    // enlarged. One pulse takes 0.12 + 0.3 = 0.42 seconds and normally ends before the next tick.
    timerText_->stopActionByTag(kPulseTag);
    timerText_->setScale(1);
    auto pulse = Sequence::create(EaseSineOut::create(ScaleTo::create(kPulseUp, kPulseScale)),
                                  EaseSineIn::create(ScaleTo::create(kPulseDown, 1)));
    pulse->setTag(kPulseTag);
    timerText_->runAction(pulse);
}

// Ends the exam once, whichever comes first: the last answer, the clock or an empty subject. The
// phase is set at the top because setPlayEnabled, the tools' closed hook and waiting callbacks
// look at it.
void Bermain2::endExam(bool timeUp) {
    if (ended()) return;
    phase_ = Phase::Ended;
    readAloud_.stop();
    unschedule(kTimerStep);
    // Cancels the waiting next question if time ran out during the feedback.
    stopActionByTag(kFeedbackTag);
    const std::string record = tryout::recordXml(log_);
    const int count = static_cast<int>(order_.size());
    // Whole-number division drops the fraction: 13 right of 15 gives 1300 / 15 = 86. Questions
    // left open count in the divisor, and an exam without questions scores 0.
    const int score = count == 0 ? 0 : benar_ * 100 / count;
    // A failed store is logged and the exam still goes on to its result, which gets the record
    // from memory.
    if (!StoredKeys::storeExamResult(stage_, score, record)) {
        log("Bermain2: the result of subject %d could not be stored", stage_);
    }
    setPlayEnabled(false);
    if (header_.home) header_.home->setEnabled(false);
    if (tools_.button()) tools_.button()->setEnabled(false);
    log("semua button di set enable false");

    // Comes before the closing animations below, which it would otherwise stop as well.
    MyHelper::StopAllChildAction(this);
    tools_.close();
    // An open panel is closed the usual way; one caught halfway, or one that refuses to close, is
    // shrunk directly so that it does not stay over the end of the exam.
    if (Node* confirm = exitConfirm_.panel(); confirm && !exitConfirm_.isClosed()) {
        if (!exitConfirm_.isOpen() || !exitConfirm_.close())
            confirm->runAction(screen::shrinkOut());
    }
    const Size visible = Director::instance().getVisibleSize();
    if (header_.strip) {
        header_.strip->runAction(Sequence::create(
            DelayTime::create(0.25f), MoveTo::create(0.5f, {0, visible.height + kHeaderAway})));
    }
    for (Node* n : {static_cast<Node*>(card_), static_cast<Node*>(benarCounter_.box),
                    static_cast<Node*>(salahCounter_.box)}) {
        if (n) n->runAction(screen::shrinkOut());
    }
    for (const quiz::Option& o : options_.all()) o.button->runAction(screen::shrinkOut());
    if (cross_) cross_->runAction(FadeOut::create(quiz::kQuickFade));
    rightAnswer_.hide();
    mark_.hide();
    // Counts open questions as wrong, unlike salah_: 7 right and 5 wrong of 20 give 13 here.
    const int benar = benar_, salah = count - benar_;
    // Copies the numbers and the record, because it runs after this method has returned, and after
    // the time-up panel if there is one.
    auto toResult = [this, benar, salah, record] {
        unscheduleAllCallbacks();
        screen::switchTo(*this, screen::marker::kBermain2,
                         [=] { return tryout::resultScene(benar, salah, record); });
    };
    // Waits 0.75 seconds, as long as the header's 0.25 delay and 0.5 move. When time is up the
    // panel comes first and receives toResult as its next step.
    runAction(Sequence::create(DelayTime::create(kEndSeconds),
                               CallFunc::create([this, timeUp, toResult] {
                                   if (timeUp) {
                                       timeUp_.show(toResult);
                                   } else {
                                       toResult();
                                   }
                               })));
}

// Turning play on enables the options just when canAnswer() agrees, so a call made while a panel
// is open does not unlock them. Scrolling follows the flag alone.
void Bermain2::setPlayEnabled(bool on) {
    options_.setEnabled(on && canAnswer());
    if (scroll_) scroll_->setTouchEnabled(on);
}

void Bermain2::homeClick() {
    screen::playTouchSound();
    if (!started() || ended() || !exitConfirm_.isClosed()) return;
    readAloud_.stop();
    // The tools go before the question opens. Their closed hook may turn play on again, so play is
    // turned off after that, and just if the question did open.
    closeBantuanClick();
    if (!exitConfirm_.open()) return;
    setPlayEnabled(false);
    if (header_.home) header_.home->setEnabled(false);
}

void Bermain2::yaClick() {
    // Asks for a fully open panel, so a tap while it is still moving does not leave the exam.
    if (ended() || !exitConfirm_.isOpen()) return;
    phase_ = Phase::Ended;  // leaving: nothing is stored, and the clock is done
    readAloud_.stop();
    unschedule(kTimerStep);
    stopActionByTag(kFeedbackTag);
    screen::playTouchSound();
    exitConfirm_.close();
    if (timerBox_) timerBox_->runAction(FadeOut::create(0.5f));
    if (card_) card_->runAction(screen::shrinkOut());
    for (const quiz::Option& o : options_.all()) o.button->runAction(screen::shrinkOut());
    if (cross_) cross_->runAction(FadeOut::create(quiz::kQuickFade));
    mark_.hide();
    // Gives the fades and shrinking half a second before the change to the subject list.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                   unscheduleAllCallbacks();
                                   screen::switchTo(*this, screen::marker::kBermain2,
                                                    [] { return PilihMapel::createScene(); });
                               })));
}

void Bermain2::tidakClick() {
    if (ended()) return;
    // Play comes back in the callback, once the panel counts as closed, because canAnswer() is
    // false before that. The clock may have ended the exam while the panel was closing, hence the
    // second test. If close() refuses, there is no sound either.
    if (!exitConfirm_.close([this] {
            if (ended()) return;
            setPlayEnabled(true);
            if (header_.home) header_.home->setEnabled(true);
        }))
        return;
    screen::playTouchSound();
}

void Bermain2::helpClick() {
    tools_.open();
}

void Bermain2::closeBantuanClick() {
    if (started()) tools_.close();
}

// Back acts on whatever is on top: the time-up panel, then the exit question, then the tools, and
// otherwise it asks whether to leave. The time-up panel is tested before ended(), since the exam
// is already over when it shows.
void Bermain2::keyBack() {
    if (timeUp_.isShown()) {
        timeUp_.goOn();
        return;
    }
    if (!started() || ended()) return;
    readAloud_.stop();
    if (!exitConfirm_.isClosed()) {
        tidakClick();
    } else if (!tools_.isClosed()) {
        closeBantuanClick();
    } else {
        homeClick();
    }
}

// Gives the question now shown and its options for reading aloud; without questions the result is
// empty, as pos_ would have nothing to point at.
quiz::ReadAloud::Texts Bermain2::shownTexts() const {
    quiz::ReadAloud::Texts texts;
    if (order_.empty()) return texts;
    texts.question = bank_[static_cast<size_t>(order_[static_cast<size_t>(pos_)])].pertanyaan;
    texts.options = options_.shownTexts();
    return texts;
}

// The reading is a help, not a pause: the clock runs on while it speaks.
void Bermain2::readIfChosen() {
    // Reads on its own when the stored setting asks for it and the question can be answered, so a
    // question that turns up under an open panel is not read.
    if (StoredKeys::bacaOtomatis() && canAnswer() && phase_ == Phase::Asking) readAloud_.read(shownTexts());
}
