/*
 * Hands each frame update to the current scene's scheduler.
 */
#include "framework/CoroutineHost.h"

#include "engine/core/Fields.h"

void CoroutineHost::Update() {
    CoroutineTool::Instance().runPass(*this);
}
