#pragma once
// Reads a question and its options aloud, for children who cannot read them yet: the
// question, then each option's letter and text in the order they are shown, with pauses
// between them. The clips are made ahead from the bank's texts (tools/make_readings.py);
// their index, "baca/index.json", gives each clip's length, which times the next clip, so a
// reading runs alike with a sound device, without one, and under the test clock. A text
// without a clip is logged and left out. Background music dips while a reading speaks.
//
// One per play screen: `attach` it to the screen's layer, which runs its timing, and put its
// `button` on the question panel. The reading ends with the layer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace quiz {

class OptionList;

class ReadAloud {
public:
    struct Texts {
        std::string question;
        std::vector<std::string> options;  // in the order shown; "" for one not to read
    };

    ReadAloud() = default;
    ~ReadAloud();
    ReadAloud(const ReadAloud&) = delete;
    ReadAloud& operator=(const ReadAloud&) = delete;

    void attach(engine::Node& layer);
    // What is being read, for the screen to show: the question, or option p (0 the top one).
    static constexpr int kQuestionPart = -1;
    // While a part is read, a soft highlight lies behind it: the card `card` gives, or the
    // option shown at that place in `options` (which outlives the reading).
    void markParts(std::function<engine::Node*()> card, OptionList& options);
    // Reads from the top, stopping a reading under way. False (and nothing played) when
    // none of the texts has a clip.
    bool read(const Texts& texts);
    void stop();
    bool isReading() const { return reading_; }

    // The speaker of the question panel: a tap reads what `texts` gives then (a reading
    // under way starts over), a tap while it reads stops it; taps while `allowed` says no
    // do nothing. Pressed while it reads. Null when its picture is missing.
    std::shared_ptr<engine::Button> button(std::function<Texts()> texts,
                                           std::function<bool()> allowed);
    // Where the speaker sits on a question panel: on its top edge at the right, beside the
    // index plate, above the first line of text or the picture in every layout.
    static engine::Vec2 buttonPlace(engine::Size panel);
    engine::Button* speaker() const { return button_; }

    // The clip of a text and its length in seconds; an empty file when there is none.
    struct Clip {
        std::string file;
        float seconds = 0;
    };
    static Clip clipOf(const std::string& text);
    static Clip letterClip(size_t position);

    // Pauses after the question, after an option's letter and after an option, in seconds.
    static constexpr float kAfterQuestion = 0.7f, kAfterLetter = 0.15f, kAfterOption = 0.5f;
    // How far the music dips while a reading speaks.
    static constexpr float kMusicDip = 0.3f;

private:
    struct Step {
        Clip clip;
        float pause = 0;
        int part = kQuestionPart;  // what it reads
    };
    void playNext();
    void end();
    void showState();
    void highlight(int part);
    void clearHighlight();

    engine::Node* timer_ = nullptr;
    engine::Button* button_ = nullptr;
    std::function<engine::Node*(int part)> partNode_;
    // The highlight lives on the part it marks, so it goes with it; null when none shows.
    std::weak_ptr<engine::Node> glow_;
    int glowPart_ = kQuestionPart - 1;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int effect_ = -1;
    bool reading_ = false;
};

}  // namespace quiz
