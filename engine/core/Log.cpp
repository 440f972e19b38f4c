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
/// The length of the well-formed UTF-8 sequence at `s` that is no control character (C1 included), or 0.
std::size_t printableSequence(const unsigned char* s, std::size_t n) {
    const unsigned char c = s[0];
    if (c < 0x80) return c >= 0x20 && c != 0x7F ? 1 : 0;
    std::size_t extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (extra >= n) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0xA0) return 0;
    return extra + 1;
}

bool isSafe(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return false;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = printableSequence(s + i, text.size() - i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace

std::string SafeText(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size() && out.size() < maxBytes) {
        if (const std::size_t n = printableSequence(s + i, text.size() - i); n > 0) {
            out.append(text.data() + i, n);
            i += n;
            continue;
        }
        switch (s[i]) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\x";
            out += kHex[s[i] >> 4];
            out += kHex[s[i] & 15];
        }
        ++i;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view raw) {
    // Lines carry text from files: nothing in one may drive the terminal or flood it.
    std::string safe;
    std::string_view line = raw;
    if (!isSafe(raw, kMaxLineBytes)) {
        safe = SafeText(raw, kMaxLineBytes);
        line = safe;
    }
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
