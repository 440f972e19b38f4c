#pragma once
// The clip a button plays, set on the window template; the window passes it to MusicManager::PlayButtonSound.

#include "engine/core/Component.h"

#include <memory>

class AudioClip;
class Fields;

class ButtonSound : public Component {
public:
    std::shared_ptr<const AudioClip> Sound;

    static void Reflect(Fields& fields);
};
