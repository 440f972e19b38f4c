/*
 * Adds the clip to the base component's fields as "Sound".
 */
#include "framework/ButtonSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

void ButtonSound::Reflect(Fields& fields) {
    Component::Reflect(fields);
    fields.Add("Sound", &ButtonSound::Sound);
}
