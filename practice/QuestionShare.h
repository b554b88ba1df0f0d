#pragma once
// Sharing the question on screen: the share button in the header captures the whole screen
// to a picture in the writable folder and hands it to the host's share sheet with a short
// invitation. One capture runs at a time; one that ends after its screen is gone still
// hands its picture on, and touches nothing of that screen.
#include <ctime>
#include <memory>
#include <string>

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace practice {

class QuestionShare {
public:
    static const char* const kInvitation;  // the text before the store link

    QuestionShare() = default;
    QuestionShare(const QuestionShare&) = delete;
    QuestionShare& operator=(const QuestionShare&) = delete;

    // The picture's name for a local time: day, month from 1, year, hour + 1, minute + 1 and
    // second, run together without zeros in front.
    static std::string fileName(const std::tm& local);
    static std::string message();

    // The share button at the right end of the header strip.
    engine::Button* addButton(engine::Node& strip);
    void shareClick();
    // Starts the capture into `file`; false while another one runs.
    bool capture(const std::string& file);
    static void afterCaptured(bool succeed, const std::string& outputFile);
    bool isCapturing() const { return capturing_; }
    engine::Button* button() const { return button_; }

private:
    engine::Button* button_ = nullptr;
    bool capturing_ = false;
    // Lives as long as the screen does; the capture's completion checks it.
    std::shared_ptr<QuestionShare*> self_ = std::make_shared<QuestionShare*>(this);
};

}  // namespace practice
