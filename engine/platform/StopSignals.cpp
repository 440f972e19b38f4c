#include "engine/platform/StopSignals.h"

#include <csignal>
#include <unistd.h>

namespace {

// A signal handler can only reach process-wide state, and only of this type.
volatile std::sig_atomic_t gReceived = 0;

extern "C" void onStopSignal(int signal) {
    if (gReceived != 0) _exit(128 + signal); // the second: at once, as the user insists
    gReceived = signal;
}

struct sigaction gPrevious[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

} // namespace

StopSignals::StopSignals() {
    gReceived = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int StopSignals::Received() noexcept {
    return gReceived;
}

const char* StopSignals::Name(int signal) noexcept {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}
