/*
 * Turns each log line into printable text of bounded length, prints it unless the console is off,
 * then passes the same text to the registered sinks. The sink list and the console switch sit in
 * one shared state, built on first use. A capture is itself a sink: it registers when constructed,
 * gathers lines, and unregisters when destroyed. Nothing here locks the state, so callers keep to
 * one thread at a time.
 */
#include "engine/core/Log.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace {
struct LogState {
    std::vector<LogSink*> sinks;
    // A count rather than a flag, so quiet captures can nest; the console prints only at 0.
    int consoleOff = 0;
};
LogState& State() {
    static LogState state;
    return state;
}
/// The length of the well-formed UTF-8 sequence at `s` that is no control character (C1 included), or 0.
std::size_t printableSequence(const unsigned char* s, std::size_t n) {
    const Utf8Char c = DecodeUtf8Char(s, n);
    // Tests the decoded code point, not the byte: UTF-8 writes a C1 control as two bytes, 0xC2
    // then 0x80 to 0x9F.
    const bool control = c.Code < 0x20 || (c.Code >= 0x7F && c.Code < 0xA0);
    return control ? 0 : c.Length;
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

bool allDigits(std::string_view text) {
    // all_of is true for no characters at all, so without the empty test "a::7" would pass as a
    // place.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string_view ConsolePrefix(LogLevel level, std::string_view line) {
    if (level != LogLevel::Error) return "";
    const std::size_t mark = line.find(": error: ");
    if (mark == std::string_view::npos) return "error: ";
    // "Lit.glsl:3:7: error: x" gives "Lit.glsl:3:7" here; the loop strips "7", then "3", and the
    // path that remains means no prefix. "render: error: x" has no number to strip and gets one.
    std::string_view place = line.substr(0, mark);
    for (int field = 0; field < 2; ++field) { // the column, then the line
        const std::size_t colon = place.rfind(':');
        if (colon == std::string_view::npos || !allDigits(place.substr(colon + 1))) return "error: ";
        place = place.substr(0, colon);
    }
    // A path, not a message that quotes one ("render: Shaders/Lit.glsl:3:7: error: ...").
    return place.empty() || place.find(": ") != std::string_view::npos ? "error: " : "";
}

void PrintConsoleLine(std::FILE* out, LogLevel level, std::string_view line) {
    const std::string_view prefix = ConsolePrefix(level, line);
    // A string_view need not end in a null character, so each length is passed as the precision.
    std::fprintf(out, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(),
                 static_cast<int>(line.size()), line.data());
}

std::string SafeText(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    // The limit counts output bytes, so escapes use it up faster. It is tested before each step,
    // which keeps a character or an escape whole but lets it end up to three bytes past the limit.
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
        // One byte at a time: the C1 control 0xC2 0x85 comes out as "\xc2\x85", its second byte
        // being malformed alone.
        ++i;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view raw) {
    // Lines carry text from files: nothing in one may drive the terminal or flood it.
    std::string safe;
    std::string_view line = raw;
    if (!isSafe(raw, kMaxLineBytes)) {
        safe = SafeText(raw, kMaxLineBytes);
        // This views `safe`, which is declared outside the block so that it outlives the sink
        // calls.
        line = safe;
    }
    LogState& s = State();
    if (s.consoleOff == 0) {
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        PrintConsoleLine(out, level, line);
        std::fflush(out); // a run that is killed, or read while it runs, has every line so far
    }
    // Copy: a sink may remove itself while being written to.
    const std::vector<LogSink*> sinks = s.sinks;
    // Sinks get the level and the escaped line; the "error: " prefix is for the console alone.
    for (LogSink* sink : sinks)
        sink->Write(level, line);
}

void Log::AddSink(LogSink& sink) {
    State().sinks.push_back(&sink);
}

void Log::RemoveSink(LogSink& sink) {
    auto& sinks = State().sinks;
    // Drops every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), &sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleOff = enabled ? 0 : 1;
}

LogCapture::LogCapture(bool quiet) : mQuiet(quiet) {
    if (mQuiet) ++State().consoleOff;
    Log::AddSink(*this);
}

LogCapture::~LogCapture() {
    // The shared list holds a plain pointer to this capture, so it must go before the object does.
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

// Compares with the text after escaping: a logged newline has to be given as a backslash and an n.
size_t LogCapture::Count(std::string_view exactText) const {
    return static_cast<size_t>(
        std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) { return l.Text == exactText; }));
}
