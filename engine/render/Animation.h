#pragma once
// Frame animation of sprites: an Animation is the list of pictures and their timing, an
// Animate the action that shows them one after another on a Sprite.
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite;
class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

class Animation {
public:
    // Pictures by asset name, loaded when an Animate first starts; `delayPerUnit` seconds
    // per frame, played `loops` times (at least once).
    static AnimationPtr create(const std::vector<std::string>& files, float delayPerUnit,
                               unsigned loops = 1);
    static AnimationPtr create(const std::vector<TexturePtr>& textures, float delayPerUnit,
                               unsigned loops = 1);

    void addFrame(const std::string& file);
    void addFrame(TexturePtr texture);
    size_t frameCount() const { return frames_.size(); }
    // The picture of frame `index`, loading it on first use; null when it is missing.
    TexturePtr frame(size_t index);
    const std::string& frameName(size_t index) const { return frames_.at(index).name; }

    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    // Seconds for every frame of every loop.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size() * loops_); }
    // Put the sprite's own picture back when the animation stops or ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginal_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginal_; }

    // The same frames in reverse order.
    AnimationPtr reversed() const;

private:
    struct Frame {
        std::string name;
        TexturePtr texture;
        bool tried = false;
    };
    std::vector<Frame> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginal_ = false;
};

class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(AnimationPtr animation);
    explicit Animate(AnimationPtr animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;

    const AnimationPtr& getAnimation() const { return animation_; }
    // Index of the frame shown last (-1 before the first).
    int currentFrameIndex() const { return shown_; }

private:
    AnimationPtr animation_;
    Sprite* sprite_ = nullptr;
    TexturePtr original_;
    int shown_ = -1;
    bool warned_ = false;
};

}  // namespace engine
