/*
 * Carries a tap on the share button through to the native share call. The click handler builds a
 * file path from the local time, capture() raises a flag and asks the director for the next frame,
 * and the completion callback lowers the flag and passes the result to a static method that needs
 * no object. The button's listener holds a raw this, so the object must outlive any click on that
 * button.
 */
#include "practice/QuestionShare.h"

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/PictureShare.h"
#include "app/Screen.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

namespace practice {

namespace {
constexpr float kButtonRight = 10;
}

const char* const QuestionShare::kInvitation =
    "Apakah kamu bisa membantuku menyelesaikan soal ini? Download aplikasi Nurvelo disini: ";

std::string QuestionShare::fileName(const std::tm& t) {
    return "screenshot_" + MyHelper::ToString(t.tm_mday) + MyHelper::ToString(t.tm_mon + 1) +
           MyHelper::ToString(t.tm_year + 1900) + MyHelper::ToString(t.tm_hour + 1) +
           MyHelper::ToString(t.tm_min + 1) + MyHelper::ToString(t.tm_sec) + ".png";
}

std::string QuestionShare::message() { return std::string(kInvitation) + NURVELO_STORE_URL; }

engine::Button* QuestionShare::addButton(engine::Node& strip) {
    auto button = engine::Button::create("bermain/share.png", "bermain/share2.png");
    const engine::Size size = strip.getContentSize();
    // With the anchor at the middle of the right edge, the position below is where that edge lies:
    // 10 units in from the visible width.
    button->setAnchorPoint({1, 0.5f});
    button->setPosition(engine::Director::instance().getVisibleSize().width - kButtonRight, size.height / 2);
    button->setName("bagikan");
    button->addClickEventListener([this](engine::Button*) { shareClick(); });
    button_ = button.get();
    strip.addChild(button, 1);
    return button_;
}

void QuestionShare::shareClick() {
    screen::playTouchSound();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    capture(engine::FileUtils::instance().getWritablePath() + fileName(local));
}

bool QuestionShare::capture(const std::string& file) {
    if (capturing_) {
        engine::log("share: a capture is already running; %s is not taken", file.c_str());
        return false;
    }
    capturing_ = true;
    // Only self_ owns this pointer, so once the object is destroyed lock() gives null and the
    // callback skips its write to capturing_.
    std::weak_ptr<QuestionShare*> self = self_;
    engine::Director::instance().captureNextFrame(file, [self](bool ok, const std::string& path) {
        if (auto alive = self.lock()) (*alive)->capturing_ = false;
        afterCaptured(ok, path);
    });
    return true;
}

void QuestionShare::afterCaptured(bool succeed, const std::string& outputFile) {
    if (!succeed) {
        sharing::captureFailed();
        return;
    }
    engine::log("output file = %s", outputFile.c_str());
    AdmobHelper::ShareImage(outputFile, message());
    engine::log("Capture screen success.");
}

}  // namespace practice
