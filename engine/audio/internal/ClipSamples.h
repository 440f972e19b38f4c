#pragma once
// Private to engine/audio: what a clip holds for the mixer.

#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

struct AudioClip::Samples {
    explicit Samples(Mix_Chunk* chunk) noexcept : Chunk(chunk) {}
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    // Also halts any channel still playing it, so a voice can never outlive its samples.
    ~Samples() { Mix_FreeChunk(Chunk); }

    Mix_Chunk* Chunk;
};
