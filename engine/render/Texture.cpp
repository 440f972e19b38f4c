#include "engine/render/Texture.h"

#include <cassert>

Texture::Texture(int width, int height) : mWidth(width), mHeight(height) {
    assert(width > 0 && height > 0 && "a texture needs at least one pixel");
}

void Texture::resize(int width, int height) {
    assert(width > 0 && height > 0 && "a texture needs at least one pixel");
    mWidth = width;
    mHeight = height;
    markChanged();
}
