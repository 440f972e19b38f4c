#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace {
struct LogState {
    std::vector<LogSink*> sinks;
    int consoleOff = 0;
};
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.consoleOff == 0) {
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        std::fprintf(out, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                     line.data());
        std::fflush(out); // a run that is killed, or read while it runs, has every line so far
    }
    // Copy: a sink may remove itself while being written to.
    const std::vector<LogSink*> sinks = s.sinks;
    for (LogSink* sink : sinks) sink->Write(level, line);
}

void Log::AddSink(LogSink& sink) { State().sinks.push_back(&sink); }

void Log::RemoveSink(LogSink& sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), &sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleOff = enabled ? 0 : 1; }

LogCapture::LogCapture(bool quiet) : mQuiet(quiet) {
    if (mQuiet) ++State().consoleOff;
    Log::AddSink(*this);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(*this);
    if (mQuiet) --State().consoleOff;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : mLines)
        if (l.Level == level) out.push_back(l.Text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(mLines.begin(), mLines.end(),
                       [&](const Line& l) { return l.Text.find(text) != std::string::npos; });
}

size_t LogCapture::Count(std::string_view exactText) const {
    return static_cast<size_t>(
        std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) { return l.Text == exactText; }));
}
