// The main of every test executable: the layers' registrations, the drivers a machine with no display and
// no sound card needs, then GoogleTest.

#include "autoplay/Registration.h"
#include "engine/platform/Window.h"
#include "tests/common/Recorder.h"

#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests never open a window or reach a sound card, so `ctest` passes with no environment set; a
    // driver set from outside (a display to watch, a real device) still wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The leak check at exit skips thread-local blocks (SanitizerOptions.cpp), so SDL's state for this thread
    // goes first, after the destructors of what the tests left (registered later, so run earlier).
    std::atexit(Window::FreeThreadState);

    RegisterLayers();
    RegisterTestRecorder();

    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
