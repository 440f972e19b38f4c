/*
 * Makes Recorder known to the component registry under its class name.
 */
#include "tests/common/Recorder.h"

void RegisterTestRecorder() {
    ComponentRegistry::Register<Recorder>("Recorder", "tests/common");
}
