#include "submit/KirimSoal.h"

#include <cstdlib>

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace {

struct Field {
    const char* label;  // shown above the field; null for the second wrong answer
    const char* key;    // form key with its separator
    const char* name;   // in the log
    Size frame, box;
    float frameDown;  // the frame's centre below the top of the screen
    int limit;        // letters the field takes, shown with its counter
};
constexpr Size kLineFrame{420, 55}, kLineBox{360, 35};
constexpr Size kQuestionFrame{420, 150}, kQuestionBox{360, 130};
constexpr Size kAnswerFrame{420, 90}, kAnswerBox{360, 70};
const Field kFieldRows[KirimSoal::kFields] = {
    {"Username FB / Twitter", "username=", "username", kLineFrame, kLineBox, 210, 60},
    {"Mata Pelajaran", "&mapel=", "mapel", kLineFrame, kLineBox, 310, 60},
    {"Kelas", "&kelas=", "kelas", kLineFrame, kLineBox, 420, 20},
    {"Pertanyaan", "&pertanyaan=", "pertanyaan", kQuestionFrame, kQuestionBox, 575, 500},
    {"Jawaban Benar", "&jwb_benar=", "jwb_benar", kAnswerFrame, kAnswerBox, 740, 200},
    {"Jawaban Lainnya", "&jwb1=", "jwb1", kAnswerFrame, kAnswerBox, 880, 200},
    {nullptr, "&jwb2=", "jwb2", kAnswerFrame, kAnswerBox, 985, 200},
};
// The labels' centres below the top, in field order (the last field shares the one before).
constexpr float kLabelDown[] = {160, 260, 370, 480, 675, 812};

constexpr float kLabelSize = 36, kBoxFontSize = 30;
constexpr float kLabelFade = 0.5f, kFrameFade = 0.65f;
constexpr float kSendY = 165, kSendTitleSize = 48;
const Color4 kSendOutline{9, 91, 97, 255};
// Leaving: the header waits, then rises to just above the screen while the rest fades.
constexpr float kHeaderWait = 0.5f, kHeaderRise = 0.25f, kHeaderGoneAbove = 109, kFadeOut = 0.5f;
constexpr const char* kTag = "Get test";
// Each field's count of letters against its limit, at the frame's lower right, outside it.
constexpr float kCounterSize = 24, kCounterGap = 8;
const Color4 kCounterOutline{150, 89, 17, 255};
// The send button shows faded while a send is under way and takes no press.
constexpr uint8_t kSendingOpacity = 120;

}  // namespace

std::shared_ptr<Scene> KirimSoal::createScene() {
    return screen::createScene<KirimSoal>();
}

namespace {
const screen::Registration kScreen{"KirimSoal", KirimSoal::createScene, /*reachable=*/false};
}

bool KirimSoal::init() {
    start("KirimSoal", "", [this] { homeClick(); });
    header_ = screen::addHeader(*this, "Kirim Soal", [this] { homeClick(); });
    screen::enterHeader(header_, true);
    buildLabels();
    buildFields();
    buildSendButton();
    screen::playBackgroundMusic();
    return true;
}

void KirimSoal::buildLabels() {
    const Size visible = Director::instance().getVisibleSize();
    // Counts labelled rows only, so the null label uses up no height: seven rows, six entries in
    // kLabelDown. Another labelled row needs its own entry there, or the index runs past the
    // array.
    size_t row = 0;
    for (const Field& f : kFieldRows) {
        if (!f.label) continue;
        auto label = Label::createWithTTF(f.label, screen::kFont, kLabelSize);
        label->setPosition(visible.width / 2, visible.height - kLabelDown[row++]);
        label->setOpacity(0);
        label->runAction(FadeIn::create(kLabelFade));
        fading_.push_back(label.get());
        addChild(label, screen::layer::kContent);
    }
}

void KirimSoal::buildFields() {
    const Size visible = Director::instance().getVisibleSize();
    for (int i = 0; i < kFields; ++i) {
        const Field& f = kFieldRows[i];
        const Vec2 centre{visible.width / 2, visible.height - f.frameDown};
        const bool oneLine = f.box.height == kLineBox.height;
        auto box = EditBox::create(f.box, "kirimsoal/putih.png");
        box->setTag(i + 1);
        box->setName("field" + std::to_string(i + 1));
        box->setFontName(screen::kFont);
        box->setFontSize(kBoxFontSize);
        box->setFontColor(screen::kBlack.rgb());
        box->setInputFlag(EditBox::InputFlag::Sensitive);
        // The taller boxes take line breaks; in a one-line box return ends the editing.
        box->setInputMode(oneLine ? EditBox::InputMode::SingleLine : EditBox::InputMode::Any);
        box->setReturnType(oneLine ? EditBox::KeyboardReturnType::Done
                                   : EditBox::KeyboardReturnType::Default);
        box->setDelegate(this);
        boxes_[i] = box.get();

        // The frame's fade reaches the box through its opacity, so both appear together.
        std::shared_ptr<Node> frame = Scale9Sprite::create("kirimsoal/teksbox.png");
        if (frame) {
            frame->setContentSize(f.frame);
        } else {
            frame = Node::create();
            frame->setContentSize(f.frame);
            frame->setAnchorPoint({0.5f, 0.5f});
        }
        frame->setCascadeOpacityEnabled(true);
        frame->setPosition(centre);
        frame->setOpacity(0);
        frame->runAction(FadeIn::create(kFrameFade));
        box->setPosition(f.frame.width / 2, f.frame.height / 2);
        box->setMaxLength(f.limit);
        frame->addChild(box);
        auto counter = Label::createWithTTF("", screen::kFont, kCounterSize);
        counter->enableOutline(kCounterOutline, 2);
        counter->setAnchorPoint({0, 0});
        counter->setPosition(f.frame.width + kCounterGap, 0);
        counter->setName("counter" + std::to_string(i + 1));
        counters_[i] = counter.get();
        frame->addChild(counter);
        showCount(i);
        fading_.push_back(frame.get());
        addChild(frame, screen::layer::kContent);
    }
}

void KirimSoal::buildSendButton() {
    const Size visible = Director::instance().getVisibleSize();
    auto send = screen::titledButton("mainmenu/button.png", "mainmenu/button2.png", "Kirim",
                                     kSendTitleSize, kSendOutline, 6, [this] { kirimClick(); });
    if (!send) return;
    send_ = send.get();
    send->setPosition(visible.width / 2, kSendY);
    send->setCascadeOpacityEnabled(true);
    send->setOpacity(0);
    send->runAction(FadeIn::create(kFrameFade));
    fading_.push_back(send.get());
    addChild(send, screen::layer::kContent);
}

void KirimSoal::copyField(EditBox& box) {
    const int tag = box.getTag();
    log("tag: %i", tag);
    log("hasil: %s", box.getText().c_str());
    if (tag < 1 || tag > kFields) return;
    fields_[tag - 1] = box.getText();
    showCount(tag - 1);
}

void KirimSoal::showCount(int field) {
    if (!counters_[field] || !boxes_[field]) return;
    counters_[field]->setString(MyHelper::ToString(static_cast<int>(EditBox::letterCount(boxes_[field]->getText()))) +
                                "/" + MyHelper::ToString(kFieldRows[field].limit));
}

void KirimSoal::setSending(bool on) {
    sending_ = on;
    if (!send_ || exit_.hasBegun()) return;  // leaving fades the button out
    send_->setEnabled(!on);
    send_->stopAllActions();  // the entrance's fade, should the player be that quick
    send_->setOpacity(on ? kSendingOpacity : 255);
}

void KirimSoal::editBoxTextChanged(EditBox* box, const std::string&) {
    copyField(*box);
}

void KirimSoal::editBoxReturn(EditBox* box) {
    copyField(*box);
}

std::string KirimSoal::formBody(const std::array<std::string, kFields>& values) {
    std::string body;
    // Only the values are encoded, so an & typed by the player cannot split a field, while the
    // keys keep theirs as separators. "budi" and "IPA" begin the body as username=budi&mapel=IPA,
    // and an empty value still sends its key.
    for (int i = 0; i < kFields; ++i) body += kFieldRows[i].key + HttpClient::formEncode(values[i]);
    return body;
}

std::string KirimSoal::endpoint() {
    std::string base = NURVELO_SUBMIT_URL;
    // A variable that is set but empty counts as unset.
    if (const char* given = std::getenv("NURVELO_SUBMIT_URL"); given && *given) base = given;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // kPath brings its own leading slash, so the base has lost all its trailing ones by now.
    return base + kPath;
}

void KirimSoal::kirimClick() {
    screen::playTouchSound();
    if (sending_ || exit_.hasBegun()) return;
    // What the boxes show now is what is sent, whatever the notifications copied before.
    for (int i = 0; i < kFields; ++i)
        if (boxes_[i]) fields_[i] = boxes_[i]->getText();
    const std::string body = formBody(fields_);
    log("data: %s", body.c_str());
    for (int i = 0; i < kFields; ++i) log("%s: %s", kFieldRows[i].name, fields_[i].c_str());

    // The answer reaches the form only while it is still there: one that comes after the
    // player left has nothing to touch. Failures without a response are logged by the client.
    // The form looks at the status alone, so the reply's body is never read.
    HttpReplyLimit statusOnly;
    statusOnly.statusOnly = true;
    setSending(true);
    std::weak_ptr<Node> self = shared_from_this();
    HttpClient::instance().post(
        endpoint(), body, kTag,
        [self, this](const HttpResponse& response) {
            const bool taken = response.succeeded && response.status >= 200 && response.status < 300;
            if (response.succeeded && !taken)
                log("kirim: the server answered %ld; the question was not taken", response.status);
            const auto form = self.lock();
            if (!form) return;
            setSending(false);
            Toast::show(taken ? kSent : kNotSent);
        },
        statusOnly);
}

void KirimSoal::homeClick() {
    if (header_.strip && header_.strip->getNumberOfRunningActions() > 0) {
        screen::playTouchSound();
        return;
    }
    if (!exit_.leave(*this, kHeaderWait + kHeaderRise, screen::marker::kKirimSoal,
                     screen::named("MainMenu")))
        return;
    const Size visible = Director::instance().getVisibleSize();
    if (header_.strip)
        header_.strip->runAction(
            Sequence::create(DelayTime::create(kHeaderWait),
                             MoveTo::create(kHeaderRise, {0, visible.height + kHeaderGoneAbove})));
    if (header_.title) header_.title->runAction(FadeOut::create(kFadeOut));
    for (Node* node : fading_) node->runAction(FadeOut::create(kFadeOut));
}
