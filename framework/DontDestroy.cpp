/*
 * Makes the object persistent just by carrying this component.
 */
#include "framework/DontDestroy.h"

#include "engine/core/Fields.h"

void DontDestroy::Start() {
    GetSceneObject().SetKeepAcrossLoads();
}
