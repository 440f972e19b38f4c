/*
 * Resumes a suspended routine body and rethrows a stored exception once.
 */
#include "engine/core/Routine.h"

void Routine::Resume() {
    if (Done()) return;
    mHandle.promise().WaitKind = Wait::None;
    mHandle.resume();
    if (auto error = std::exchange(mHandle.promise().Error, nullptr)) std::rethrow_exception(error);
}
