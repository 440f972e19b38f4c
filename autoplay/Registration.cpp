/*
 * Runs the registration function of each layer in a fixed order, from the engine through framework
 * and kits to the game.
 */
#include "autoplay/Registration.h"

#include "anim/Registration.h"
#include "engine/Registration.h"
#include "framework/Registration.h"
#include "gallery/Registration.h"
#include "game/Registration.h"
#include "render/Registration.h"
#include "widgets/Registration.h"

void RegisterLayers() {
    RegisterEngine();
    RegisterFramework();
    RegisterKitRender();
    RegisterKitAnim();
    RegisterKitWidgets();
    RegisterKitGallery();
    RegisterGame();
}
