#pragma once
// Makes an actor react to a hit: every renderer below its object brightens towards white for Duration
// seconds, then takes its own colour again. Hits that land within Cooldown of the last flash's start add no
// flash of their own, so a hail of shots still reads as separate hits and not as a strobe.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class Material;

class HitFlash : public Component {
public:
    float Duration = 0.1f;  // seconds
    float Strength = 0.6f;  // of the way to white
    float Cooldown = 0.25f; // seconds from one flash's start before the next can start

    /// Starts the flash, unless one started less than Cooldown ago.
    void Flash();

    /// Takes the renderers' own materials while the level loads, not at the first hit.
    void Start() override;
    void Update() override;
    void OnDisable() override {
        restore();
        mRest = 0;
    }

    static void Reflect(Fields& f);

private:
    struct Lit {
        std::shared_ptr<Material> Surface;
        Rgba Own;
    };
    void takeMaterials();
    void restore();

    std::vector<Lit> mLit; // taken at Start, or at the first flash before it
    float mLeft = 0;       // seconds of the flash still to run
    float mRest = 0;       // seconds before a new flash may start
};
