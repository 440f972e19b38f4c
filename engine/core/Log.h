#pragma once
// The engine log: information and error lines, delivered to every registered sink.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Error };

/// `text` made safe to print: control characters and malformed UTF-8 escaped ("\x1b", "\n"), and cut after
/// `maxBytes` bytes with a note of the full length. Every log line passes through it; messages quoting a
/// value from a file use it with a shorter cut.
[[nodiscard]] std::string SafeText(std::string_view text, std::size_t maxBytes = 200);

/// What the console writes before `line`: "error: " for an error, except before a line that already begins
/// with a place in the form editors jump from ("path:line:column: error: ..."); "" for information.
[[nodiscard]] std::string_view ConsolePrefix(LogLevel level, std::string_view line);
/// Writes `line` to `out` as the console shows it: ConsolePrefix, the line, a newline.
void PrintConsoleLine(std::FILE* out, LogLevel level, std::string_view line);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    /// Lines longer than this are cut.
    static constexpr std::size_t kMaxLineBytes = 4000;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    /// Sinks are not owned; remove one before it dies. The console sink is on unless turned off.
    static void AddSink(LogSink& sink);
    static void RemoveSink(LogSink& sink);
    static void SetConsoleEnabled(bool enabled);
};

/// Collects every line while it lives; tests assert exact lines with it.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel Level;
        std::string Text;
        friend bool operator==(const Line&, const Line&) = default;
    };

    /// quiet: the console sink is off while the capture lives.
    explicit LogCapture(bool quiet = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override {
        mLines.push_back({level, std::string(line)});
    }
    [[nodiscard]] const std::vector<Line>& Lines() const noexcept { return mLines; }
    [[nodiscard]] std::vector<std::string> Texts(LogLevel level) const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] size_t Count(std::string_view exactText) const;
    void Clear() { mLines.clear(); }

private:
    std::vector<Line> mLines;
    bool mQuiet;
};
