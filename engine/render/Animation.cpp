/*
 * Plays lists of pictures on a sprite. An Animation keeps the frames and timing and loads named
 * pictures through TextureCache when they are first asked for. An Animate turns its progress from
 * 0 to 1 into a frame index and sets that texture on the target sprite. Clones share one
 * Animation, so a picture loaded for one is ready for the others.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

AnimationPtr Animation::create(const std::vector<std::string>& files, float delayPerUnit,
                               unsigned loops) {
    auto animation = std::make_shared<Animation>();
    for (const std::string& file : files) animation->addFrame(file);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

AnimationPtr Animation::create(const std::vector<TexturePtr>& textures, float delayPerUnit,
                               unsigned loops) {
    auto animation = std::make_shared<Animation>();
    for (const TexturePtr& texture : textures) animation->addFrame(texture);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addFrame(const std::string& file) { frames_.push_back({file, nullptr, false}); }

void Animation::addFrame(TexturePtr texture) {
    if (!texture) {
        logWarning("animation frame without a picture ignored");
        return;
    }
    // Copied before the push, because the texture pointer is moved away there. The frame is marked
    // as tried, so frame() returns it without asking the cache.
    const std::string name = texture->name();
    frames_.push_back({name, std::move(texture), true});
}

TexturePtr Animation::frame(size_t index) {
    if (index >= frames_.size()) return nullptr;
    Frame& f = frames_[index];
    if (!f.tried) {
        // Set before loading, so a missing picture is requested and logged once, not on each
        // showing.
        f.tried = true;
        f.texture = TextureCache::instance().addImage(f.name);  // a missing one is logged there
    }
    return f.texture;
}

AnimationPtr Animation::reversed() const {
    // The copy keeps the timing, the restore flag and the textures loaded so far; this animation's
    // own order is unchanged.
    auto animation = std::make_shared<Animation>(*this);
    std::reverse(animation->frames_.begin(), animation->frames_.end());
    return animation;
}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) {
    return std::make_shared<Animate>(std::move(animation));
}

// The base class is initialised before animation_, so the duration is read before the pointer is
// moved.
Animate::Animate(AnimationPtr animation)
    : ActionInterval(animation ? animation->getDuration() : 0), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a picture even for frame 0.
    shown_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_ && !warned_) {
        warned_ = true;
        logWarning("frame animation needs a sprite, not %s",
                   target ? target->describe().c_str() : "nothing");
    }
    if (!animation_ && !warned_) {
        warned_ = true;
        logWarning("frame animation without frames");
    }
    original_ = sprite_ ? sprite_->texturePtr() : nullptr;
}

void Animate::update(float t) {
    if (!sprite_ || !target_ || !animation_ || animation_->frameCount() == 0) return;
    const size_t frames = animation_->frameCount();
    const size_t total = frames * animation_->getLoops();
    // Frame k shows from k * delay until the next one starts; the end shows the last frame.
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    // With 4 frames and 2 loops, t = 0.5 gives unit 4, which is frame 0 of the second loop; t = 1
    // gives 8, capped to 7, which is frame 3. The small addition stops float error from showing
    // the previous frame at a boundary.
    size_t unit = static_cast<size_t>(std::floor(clamped * static_cast<float>(total) + 1e-4f));
    unit = std::min(unit, total - 1);
    const int index = static_cast<int>(unit % frames);
    if (index == shown_) return;
    shown_ = index;
    if (TexturePtr texture = animation_->frame(static_cast<size_t>(index))) sprite_->setTexture(texture);
}

// The sprite pointer is cleared after the restore, so a second stop() does not put the old picture
// back again.
void Animate::stop() {
    if (sprite_ && target_ && animation_ && animation_->getRestoreOriginalFrame() && original_)
        sprite_->setTexture(original_);
    sprite_ = nullptr;
    ActionInterval::stop();
}

std::shared_ptr<Action> Animate::clone() const { return create(animation_); }

std::shared_ptr<Action> Animate::reverse() const {
    return create(animation_ ? animation_->reversed() : nullptr);
}

}  // namespace engine
