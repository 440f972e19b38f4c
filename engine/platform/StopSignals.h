#pragma once
// Ctrl-C and SIGTERM as a request to end the run: the first one is noted and the run ends after the frame
// it arrived in (so the recording so far is written); a second one ends the process at once.

class StopSignals {
public:
    /// Takes SIGINT and SIGTERM over while it lives (one at a time), then puts the previous handlers back.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal that asked the run to end, 0 while none has.
    [[nodiscard]] static int Received() noexcept;
    /// "SIGINT", "SIGTERM".
    [[nodiscard]] static const char* Name(int signal) noexcept;
};
