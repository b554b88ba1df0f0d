/*
 * Builds a scrolling review out of one answer record held in a static string. init puts up the
 * header first, then the list: the list parses the record, makes one box per item and adds up
 * their heights, and only then places the boxes from the top down and fills in the tally that the
 * header left at "0/0". A record that does not parse gives a message and an empty list, and the
 * way out still works. Leaving shrinks the boxes and goes to PilihMapel.
 */
#include "tryout/Pembahasan.h"

#include <algorithm>

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/ScrollView.h"
#include "tryout/PilihMapel.h"

using namespace engine;

namespace {

// A record that does not read: the child is told in words, the log keeps the record itself.
constexpr const char* kUnreadableTitle = "Maaf!";
constexpr const char* kUnreadableText = "Pembahasan ujian ini tidak dapat dibuka.";

constexpr float kHeaderSlideSeconds = 0.3f;
constexpr float kTallyWidth = 160, kTallyHeight = 70, kTallyFromRight = 104;
// The list: boxes kBoxGap apart, the first kListTop below the top, kListBottom kept below.
constexpr float kListStart = 25, kBoxGap = 20, kListTop = 24;
// A box, y measured up from its bottom.
constexpr float kBoxWidth = 720, kQuestionWidth = 580, kAnswerWidth = 660, kTwoLines = 80;
constexpr float kQuestionX = 115, kQuestionBelowTop = 20;
constexpr float kRuleX = 25, kRuleWidth = 670, kRuleHeight = 4, kRuleBelowQuestion = 20;
constexpr float kNumberX = 56, kNumberSize = 80;
constexpr float kBenarCaptionX = 170, kBenarCaptionBelowQuestion = 50, kAnswerX = 360,
                kAnswerBelowCaption = 25;
constexpr float kMuCaptionX = 140, kMuCaptionBelowAnswer = 45;
// Room around the texts, which has to cover the offsets above. The first answer begins 20 + 50 +
// 25 = 95 plus the question's height below the top, so 120 leaves 25 under it. The second answer
// takes 45 + 25 = 70 more, and 80 leaves 35 under that one. When an offset changes these must
// follow, or the text runs out of its box.
constexpr float kBenarRoom = 20 + 80 + 20, kMuRoom = 80;
constexpr float kMarkInset = 65;
constexpr float kLeaveSeconds = 0.5f;

const Color3 kBrown{150, 89, 17};
const Color4 kCaptionGreen(13, 189, 46, 255);
const Color4 kRed(255, 0, 0, 255);

// Anchored at the middle of its top edge, so the position given is where the text begins and a
// longer answer grows downwards. At x 360, the middle of the 720 wide box, a full line of 660
// keeps 30 free on both sides.
LabelPtr answerText(const std::string& s) {
    auto label = Label::createWithTTF(s, screen::kFont, 30, Size{}, TextHAlignment::Center);
    label->setTextColor(screen::kBlack);
    label->setMaxLineWidth(kAnswerWidth);
    label->setAnchorPoint({0.5f, 1});
    return label;
}

}  // namespace

std::string Pembahasan::xml_pembahasan;

// Stored before the scene is made, because buildList reads the static and is handed nothing.
std::shared_ptr<Scene> Pembahasan::createScene(const std::string& record) {
    xml_pembahasan = record;
    return createScene();
}

std::shared_ptr<Scene> Pembahasan::createScene() {
    return screen::createScene<Pembahasan>();
}

namespace {
// The lambda picks the overload without arguments, as the bare name stands for two functions. A
// scene made this way shows the record stored last.
const screen::Registration kScreen{"Pembahasan", [] { return Pembahasan::createScene(); }};
}  // namespace

bool Pembahasan::init() {
    start("Pembahasan", "Pembahasan", [this] { homeClick(); });
    buildHeader();
    buildList();
    screen::playBackgroundMusic();
    return true;
}

void Pembahasan::buildHeader() {
    header_ = screen::addHeader(*this, "Pembahasan", [this] { homeClick(); });
    if (header_.strip) header_.strip->setName("pembahasan-header");
    const Size visible = Director::instance().getVisibleSize();
    // Arriving from the result the header is already in place; from the list it slides in.
    if (header_.strip && MyHelper::prevScene != screen::marker::kHasil) {
        header_.strip->setPosition(0, visible.height + screen::kHeaderHeight);
        header_.strip->runAction(MoveTo::create(kHeaderSlideSeconds, {0, visible.height}));
    }
    // As a child of the strip the tally slides in along with it, and its y is measured inside the
    // strip. Without a strip it hangs on the screen itself, half a header below the top.
    Node* parent = header_.strip ? static_cast<Node*>(header_.strip) : this;
    const Vec2 at{
        visible.width - kTallyFromRight,
        header_.strip ? screen::kHeaderHeight / 2 : visible.height - screen::kHeaderHeight / 2};
    if (auto plate = Scale9Sprite::create("bermain/bx.png")) {
        plate->setContentSize({kTallyWidth, kTallyHeight});
        plate->setColor(kBrown);
        plate->setPosition(at);
        parent->addChild(plate, 1);
    }
    auto tally = Label::createWithTTF("0/0", screen::kFont, 36);
    tally->setPosition(at);
    tally->setName("pembahasan-tally");
    tally_ = tally.get();
    parent->addChild(tally, 2);
}

void Pembahasan::buildList() {
    const Size visible = Director::instance().getVisibleSize();
    auto scroll = screen::listUnderHeader("pembahasan-scroll");
    scroll->setTouchEnabled(true);
    scroll->setSwallowTouches(true);
    scroll_ = scroll.get();
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, *scroll_);

    const auto items = tryout::parseRecord(xml_pembahasan);
    if (!items) {
        MessageBox::show(kUnreadableText, kUnreadableTitle);
        // The record goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        log("xml: %s", xml_pembahasan.c_str());
        return;
    }
    // First pass: the boxes are made and measured, since places counted from the top need the
    // inner height. Boxes of 240 and 360 make 25 + 260 + 380 = 665, and 24 more gives 689. If that
    // is the inner height, their tops stand at 665 and 405, and 45 stays free under the last one.
    int right = 0;
    float total = kListStart;
    for (size_t k = 0; k < items->size(); ++k) {
        auto box = itemBox((*items)[k], static_cast<int>(k) + 1);
        right += (*items)[k].correct();
        total += box->getContentSize().height + kBoxGap;
        boxes_.push_back(box);
    }
    // A short list keeps the view's height and sits at its top.
    const float inner = screen::listInnerHeight(total + kListTop);
    scroll->setInnerContainerSize({visible.width, inner});
    float top = inner - kListTop;
    for (const auto& box : boxes_) {
        box->setPosition(visible.width / 2, top);
        top -= box->getContentSize().height + kBoxGap;
        box->setScale(0);
        box->runAction(screen::growIn());
        scroll->getInnerContainer()->addChild(box);
    }
    scroll->jumpToTop();
    tally_->setString(MyHelper::ToString(right) + "/" +
                      MyHelper::ToString(static_cast<int>(items->size())));
}

// Measures the texts, adds up the box height from them and then places everything downwards from
// the top. With a question of 80 and answers of 40 each, a right answer gives 80 + 120 + 40 = 240
// and a wrong one 240 + 40 + 80 = 360.
std::shared_ptr<Node> Pembahasan::itemBox(const tryout::AnswerItem& item, int number) {
    auto question = screen::label(item.soal, 36);
    question->setMaxLineWidth(kQuestionWidth);
    question->setAnchorPoint({0, 1});
    // Every question takes at least two lines, so the boxes line up.
    if (question->getContentSize().height < kTwoLines) question->setString(item.soal + "\n ");
    const float qh = question->getContentSize().height;
    auto benarCaption = screen::label("Jawaban Benar:", 36, kCaptionGreen);
    auto benar = answerText(item.jawaban_benar);
    const float bh = benar->getContentSize().height;
    const bool wrong = !item.correct();
    LabelPtr muCaption, mu;
    float mh = 0;
    if (wrong) {
        muCaption = screen::label("Jawabanmu:", 36, kRed);
        mu = answerText(item.jawabanmu);
        mh = mu->getContentSize().height;
    }
    const float height = qh + kBenarRoom + bh + (wrong ? mh + kMuRoom : 0);

    // Without the picture a plain node takes its place, so the texts still have a box of the right
    // size to stand in.
    std::shared_ptr<Node> box = Scale9Sprite::create("bermain/bx.png");
    if (!box) box = Node::create();
    box->setContentSize({kBoxWidth, height});
    box->setAnchorPoint({0.5f, 1});
    box->setName("pembahasan-" + MyHelper::ToString(number));
    const float questionBottom = height - kQuestionBelowTop - qh;
    question->setPosition(kQuestionX, height - kQuestionBelowTop);
    box->addChild(question, 1);
    auto rule = ColorLayer::create(Color4(screen::kBackdropGreen), kRuleWidth, kRuleHeight);
    rule->setPosition(kRuleX, questionBottom - kRuleBelowQuestion);
    box->addChild(rule, 1);
    if (auto square = Scale9Sprite::create("bermain/bx.png")) {
        square->setContentSize({kNumberSize, kNumberSize});
        square->setColor(screen::kBackdropGreen);
        square->setPosition(kNumberX, questionBottom + qh / 2);
        auto n = Label::createWithTTF(MyHelper::ToString(number), screen::kFont, 48);
        n->setPosition(kNumberSize / 2, kNumberSize / 2);
        square->addChild(n);
        box->addChild(square, 1);
    }
    const float benarCaptionY = questionBottom - kBenarCaptionBelowQuestion;
    benarCaption->setPosition(kBenarCaptionX, benarCaptionY);
    box->addChild(benarCaption, 1);
    benar->setPosition(kAnswerX, benarCaptionY - kAnswerBelowCaption);
    box->addChild(benar, 1);
    if (wrong) {
        const float muCaptionY = benarCaptionY - kAnswerBelowCaption - bh - kMuCaptionBelowAnswer;
        muCaption->setPosition(kMuCaptionX, muCaptionY);
        box->addChild(muCaption, 1);
        mu->setPosition(kAnswerX, muCaptionY - kAnswerBelowCaption);
        box->addChild(mu, 1);
    }
    if (auto mark = Sprite::create(wrong ? "bermain/j_false.png" : "bermain/j_true.png")) {
        mark->setPosition(kBoxWidth - kMarkInset, kMarkInset);
        mark->setName(wrong ? "pembahasan-salah" : "pembahasan-benar");
        box->addChild(mark, 2);
    }
    return box;
}

// A refused leave returns before the boxes are touched, so a tap that is not accepted does not set
// them shrinking.
void Pembahasan::homeClick() {
    if (!exit_.leave(
            *this, kLeaveSeconds, screen::marker::kPembahasan,
            [] { return PilihMapel::createScene(); }, true))
        return;
    for (const auto& box : boxes_) box->runAction(screen::shrinkOut());
}
