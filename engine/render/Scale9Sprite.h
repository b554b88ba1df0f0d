#pragma once
// A nine-slice picture: the corners keep their size, the edges stretch along one axis and
// the centre along both, so a small framed picture fills any content size cleanly.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Scale9Sprite;
using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;

class Scale9Sprite : public Sprite {
public:
    // `capInsets` is the stretchable centre in the picture's design units (origin top-left); an empty
    // rectangle means the centre third of the picture. A missing or unreadable file (logged
    // by the lookup) gives its stand-in, so the panel still shows and takes its size.
    static Scale9SpritePtr create(const std::string& file, const Rect& capInsets = Rect());
    // A plain white rounded shape of `size` named as `file`: what a picture that cannot be
    // read is shown as in a panel or a button. Tinted like the picture would be.
    static Scale9SpritePtr standIn(const std::string& file, Size size);
    bool isStandIn() const { return standIn_; }
    static Scale9SpritePtr createWithTexture(TexturePtr texture, const Rect& capInsets = Rect());

    void setCapInsets(const Rect& capInsets);
    // The centre actually used, in whole design units (the middle third when none was given).
    Rect getCapInsets() const;
    // The picture's own size (the content size before any stretching).
    Size getOriginalSize() const { return getTextureRect().size; }
    void setPreferredSize(Size s) { setContentSize(s); }

    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override;
    std::string describe() const override;

private:
    Rect capInsets_{};
    bool standIn_ = false;
    TexturedQuad quads_[9];
};

}  // namespace engine
