/*
 * Reads a question and its options aloud as a chain of voice clips found by their text in a JSON
 * index. read() turns the texts into steps; playNext() plays one, lights up its part and sets a
 * timer that calls playNext() again until the steps run out. Both the natural finish and stop() go
 * through end(), which undoes what read() switched on. The parsed index and the music dip are
 * shared by all readers, so each started reading must give its dip back exactly once.
 */
#include "quiz/ReadAloud.h"

#include <cmath>
#include <numbers>
#include <map>
#include <optional>
#include <rapidjson/document.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "quiz/OptionList.h"

using namespace engine;

namespace quiz {

namespace {

const char* const kIndex = "baca/index.json";
const char* const kSpeaker = "bermain/b_baca.png";
const char* const kSpeakerPressed = "bermain/b_baca2.png";
const char* const kLetters[] = {"A", "B", "C", "D"};
// The speaker's centre from the panel's top-right corner: half in the panel's top margin,
// half above it, so it stays clear of the first line even on the shortest panel.
constexpr float kSpeakerFromRight = 52, kSpeakerAboveTop = 0;
// The highlight behind the part read: a soft yellow rim this far round it, rounded.
constexpr float kGlowMargin = 12, kGlowRadius = 36, kGlowFade = 0.15f;
constexpr unsigned kGlowCornerSteps = 6;
const Color4F kGlowColour{1.0f, 0.88f, 0.3f, 0.9f};
const char* const kGlowName = "baca-sorot";
constexpr int kGlowZ = -10;

// A rounded rectangle from `low` to `high`, corners of `radius`, as one convex outline.
std::vector<Vec2> roundedBox(Vec2 low, Vec2 high, float radius) {
    // The centres run anticlockwise from the top right, in step with the angles below. Each side
    // of the box must be at least twice the radius, here 72, or the centres cross and the outline
    // folds over itself.
    const Vec2 centres[4] = {{high.x - radius, high.y - radius}, {low.x + radius, high.y - radius},
                             {low.x + radius, low.y + radius}, {high.x - radius, low.y + radius}};
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (unsigned k = 0; k <= kGlowCornerSteps; ++k) {
            // Each corner sweeps a quarter turn: corner 1 with k = 3 gives 1.5 * 90 = 135 degrees.
            // Seven points a corner make 28, and straight edges join one corner to the next.
            const float a = (static_cast<float>(corner) + static_cast<float>(k) / kGlowCornerSteps) *
                            std::numbers::pi_v<float> / 2;
            points.push_back(centres[corner] + Vec2{radius * std::cos(a), radius * std::sin(a)});
        }
    }
    return points;
}

struct Index {
    std::string path;  // the file it was read from: another asset folder reads its own
    std::map<std::string, ReadAloud::Clip> texts, letters;
};

// Adds the well-formed entries of one group. A bad entry is skipped by itself, so it costs only
// its own clip.
void readGroup(const rapidjson::Value& doc, const char* name,
               std::map<std::string, ReadAloud::Clip>& into) {
    const auto group = doc.FindMember(name);
    if (group == doc.MemberEnd() || !group->value.IsObject()) return;
    for (const auto& m : group->value.GetObject()) {
        if (!m.value.IsObject()) continue;
        const auto file = m.value.FindMember("file");
        const auto seconds = m.value.FindMember("seconds");
        if (file == m.value.MemberEnd() || !file->value.IsString()) continue;
        if (seconds == m.value.MemberEnd() || !seconds->value.IsNumber()) continue;
        into[m.name.GetString()] = {file->value.GetString(),
                                    static_cast<float>(seconds->value.GetDouble())};
    }
}

const Index& index() {
    static Index cached;
    static bool read = false;
    const std::string path = FileUtils::instance().isFileExist(kIndex)
                                 ? FileUtils::instance().fullPathFor(kIndex)
                                 : std::string();
    // A failed load is cached too, so the file isn't tried and logged again for each text. The
    // separate flag is needed because on the first call a missing file's empty path would equal
    // the empty cached path.
    if (read && cached.path == path) return cached;
    read = true;
    cached = Index{path, {}, {}};
    const std::optional<std::string> text =
        path.empty() ? std::nullopt : FileUtils::instance().readText(path);
    if (!text) {
        log("ReadAloud: %s is missing; nothing can be read aloud", kIndex);
        return cached;
    }
    rapidjson::Document doc;
    doc.Parse(text->c_str(), text->size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("ReadAloud: %s is not a readable index; nothing can be read aloud", kIndex);
        return cached;
    }
    readGroup(doc, "texts", cached.texts);
    readGroup(doc, "letters", cached.letters);
    return cached;
}

// Music dips once however many readings overlap (the next question's screen starts reading
// before the last one has gone), and comes back as it was when the last one ends.
int dips = 0;
float musicBefore = 1;

void dipMusic() {
    Audio& audio = Audio::instance();
    // Only the first reading saves the volume. If a second one saved it too, it would store the
    // dipped volume, and the music would stay quiet after both had ended.
    if (dips++ == 0) {
        musicBefore = audio.getBackgroundMusicVolume();
        audio.setBackgroundMusicVolume(musicBefore * ReadAloud::kMusicDip);
    }
}

void restoreMusic() {
    if (dips > 0 && --dips == 0) Audio::instance().setBackgroundMusicVolume(musicBefore);
}

}  // namespace

// A reading cut off here still owes its dip, so the music is restored. The timer and button are
// left alone: their bare pointers can't tell whether the nodes still exist.
ReadAloud::~ReadAloud() {
    if (!reading_) return;
    Audio::instance().stopEffect(effect_);
    restoreMusic();
}

// Must run before read(), which returns false without a timer. The reading's waits have this node
// to themselves, so end() can stop all its actions without touching others.
void ReadAloud::attach(Node& layer) {
    auto timer = Node::create();
    timer->setName("baca-waktu");
    timer_ = timer.get();
    layer.addChild(timer);
}

ReadAloud::Clip ReadAloud::clipOf(const std::string& text) {
    const auto& texts = index().texts;
    const auto it = texts.find(text);
    return it == texts.end() ? Clip{} : it->second;
}

ReadAloud::Clip ReadAloud::letterClip(size_t position) {
    // A fifth option has no letter here; the empty clip makes read() speak it without one.
    if (position >= std::size(kLetters)) return {};
    const auto& letters = index().letters;
    const auto it = letters.find(kLetters[position]);
    return it == letters.end() ? Clip{} : it->second;
}

bool ReadAloud::read(const Texts& texts) {
    // Ends a running reading first, so that its timer can't step into the new list and its dip is
    // given back before the next is taken.
    stop();
    steps_.clear();
    next_ = 0;
    if (const Clip q = clipOf(texts.question); !q.file.empty()) {
        steps_.push_back({q, kAfterQuestion, kQuestionPart});
    } else {
        log("ReadAloud: the question \"%s\" has no spoken clip", texts.question.c_str());
    }
    // The index is both the letter and the part to light up. If the first of two options is
    // removed, the second is still read as "B". An option without a clip loses its letter as well,
    // so no letter is spoken alone.
    for (size_t p = 0; p < texts.options.size(); ++p) {
        const std::string& option = texts.options[p];
        if (option.empty()) continue;
        const Clip o = clipOf(option);
        if (o.file.empty()) {
            log("ReadAloud: the option \"%s\" has no spoken clip", option.c_str());
            continue;
        }
        const int part = static_cast<int>(p);
        if (const Clip letter = letterClip(p); !letter.file.empty())
            steps_.push_back({letter, kAfterLetter, part});
        steps_.push_back({o, kAfterOption, part});
    }
    if (steps_.empty() || !timer_) return false;
    reading_ = true;
    dipMusic();
    showState();
    playNext();
    return true;
}

void ReadAloud::playNext() {
    if (next_ >= steps_.size()) {
        end();
        return;
    }
    // next_ moves on before the wait starts, so the timer's call finds the following step.
    const Step& step = steps_[next_++];
    highlight(step.part);
    effect_ = Audio::instance().playVoice(step.clip.file);
    // The wait comes from the length in the index, not from the sound itself: a clip listed at 2.5
    // s holds the next step back for 2.5 s plus the step's pause.
    timer_->runAction(Sequence::create(DelayTime::create(step.clip.seconds + step.pause),
                                       CallFunc::create([this] { playNext(); })));
}

void ReadAloud::stop() {
    if (!reading_) return;
    // The sound must be stopped before end(), which forgets its id.
    Audio::instance().stopEffect(effect_);
    end();
}

void ReadAloud::end() {
    if (timer_) timer_->stopAllActions();
    clearHighlight();
    effect_ = -1;
    reading_ = false;
    restoreMusic();
    showState();
}

void ReadAloud::markParts(std::function<Node*()> card, OptionList& options) {
    // The options are held by reference and must outlive this reader's use of them. Card and
    // button are looked up at each highlight, so a rebuilt list gives its current button.
    partNode_ = [card = std::move(card), &options](int part) -> Node* {
        if (part == kQuestionPart) return card();
        const Option* o = options.atPosition(part);
        return o ? o->button : nullptr;
    };
}

void ReadAloud::highlight(int part) {
    // A letter and its option are two steps of the same part, so the glow stays instead of fading
    // in twice. The expired check covers a glow that went away with its target.
    if (part == glowPart_ && !glow_.expired()) return;
    clearHighlight();
    Node* target = partNode_ ? partNode_(part) : nullptr;
    if (!target) return;
    const Size size = target->getContentSize();
    auto glow = DrawNode::create();
    // Drawn in the target's own coordinates: a 650 by 120 button gets a box from (-12, -12) to
    // (662, 132).
    glow->drawPolygon(roundedBox({-kGlowMargin, -kGlowMargin},
                                 {size.width + kGlowMargin, size.height + kGlowMargin}, kGlowRadius),
                      kGlowColour);
    glow->setName(kGlowName);
    glow->setOpacity(0);
    glow->runAction(FadeIn::create(kGlowFade));
    glow_ = glow;
    glowPart_ = part;
    // Under everything the part draws, a button's own picture included.
    target->addChild(glow, kGlowZ);
}

void ReadAloud::clearHighlight() {
    if (auto glow = glow_.lock()) glow->removeFromParent();
    glow_.reset();
    glowPart_ = kQuestionPart - 1;
}

void ReadAloud::showState() {
    // While reading, the pressed picture stands in as the normal one, so the speaker looks held
    // down until end().
    if (button_) button_->loadTextureNormal(reading_ ? kSpeakerPressed : kSpeaker);
}

std::shared_ptr<Button> ReadAloud::button(std::function<Texts()> texts,
                                          std::function<bool()> allowed) {
    auto speaker = Button::create(kSpeaker, kSpeakerPressed);
    if (!speaker) return nullptr;
    speaker->setName("baca");
    speaker->addClickEventListener(
        [this, texts = std::move(texts), allowed = std::move(allowed)](Button*) {
            // This check comes before the toggle, so it blocks stopping as well as starting. The
            // texts are asked for only at the press, which picks up options removed since the
            // button was made.
            if (allowed && !allowed()) return;
            if (reading_) {
                stop();
            } else {
                read(texts());
            }
        });
    button_ = speaker.get();
    return speaker;
}

Vec2 ReadAloud::buttonPlace(Size panel) {
    // A card of 630 by 356 puts the speaker's centre at (578, 356), right on its top edge.
    return {panel.width - kSpeakerFromRight, panel.height + kSpeakerAboveTop};
}

}  // namespace quiz
