#pragma once
// A picture on the scene graph. The content size is the texture rectangle's size (one texture
// pixel is one design unit); the anchor starts at the centre. The node colour tints the
// picture and the displayed opacity fades it.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
public:
    Sprite();

    // A sprite without a picture (draws nothing until given one).
    static SpritePtr create();
    // The whole picture of an asset; null (and one warning naming it) when it is missing.
    static SpritePtr create(const std::string& file);
    // Part of a picture; `rect` in texture pixels, origin top-left.
    static SpritePtr create(const std::string& file, const Rect& rect);
    // Null when `texture` is null.
    static SpritePtr createWithTexture(TexturePtr texture);
    static SpritePtr createWithTexture(TexturePtr texture, const Rect& rect);

    // Swaps the picture at run time; the texture rectangle becomes the whole new picture.
    // A missing file keeps the current picture and returns false.
    bool setTexture(const std::string& file);
    // Null removes the picture. The texture rectangle becomes the whole picture.
    void setTexture(TexturePtr texture);
    // Swaps the picture but keeps the current texture rectangle (frame animation of equally
    // sized frames).
    void setTextureKeepRect(TexturePtr texture);
    Texture* getTexture() const { return texture_.get(); }
    const TexturePtr& texturePtr() const { return texture_; }
    // The asset name the picture was made from, as given ("" without a picture).
    const std::string& getFileName() const { return fileName_; }

    // The shown part of the picture in texture pixels, origin top-left; the content size
    // follows it. With repeat on it may lie partly or wholly outside the picture.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Repeat-wrapped picture: the texture rectangle is tiled modulo the picture size.
    void setRepeat(bool repeat) { repeat_ = repeat; }
    bool isRepeat() const { return repeat_; }

    // Smooth or nearest-pixel sampling for this sprite (the picture's own setting otherwise).
    void setLinearFilter(bool linear) { linear_ = linear; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override;
    std::string describe() const override;

protected:
    // Names the picture as the file it stands in for, so lookups by file still find it.
    void nameAs(const std::string& fileName) { fileName_ = fileName; }

private:
    void assign(TexturePtr texture, const std::string& fileName);

    TexturePtr texture_;
    std::string fileName_;
    Rect rect_{};
    bool flippedX_ = false, flippedY_ = false, repeat_ = false;
    std::optional<bool> linear_;
    BlendMode blend_ = BlendMode::Normal;
};

// The colour a node's picture is drawn with: its displayed colour and opacity.
Color4 displayedTint(const DrawState& state);

}  // namespace engine
