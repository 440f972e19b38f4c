#pragma once
// A UI image that shows a whole texture (a render target, for instance) over the node's rectangle.

#include "engine/ui/Graphic.h"

#include <memory>

class Texture;

class RawImage : public Graphic {
public:
    [[nodiscard]] const std::shared_ptr<Texture>& GetTexture() const noexcept { return mTexture; }
    void SetTexture(std::shared_ptr<Texture> texture) { mTexture = std::move(texture); }

    static void Reflect(Fields& f);

private:
    std::shared_ptr<Texture> mTexture;
};
