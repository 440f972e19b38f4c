/*
 * Turns a recorded input session into text and back, replays it and records it. Parse fills a
 * script's header fields and three separate event lists, and ToText merges those lists into lines
 * that Parse can read again. The player walks each list with its own cursor, and the recorder
 * appends to the same lists while leaving out feeds that change nothing. All of this rests on each
 * list being in frame order: Parse enforces it, while the recorder relies on its caller to feed
 * frames in order.
 */
#include "engine/platform/InputScript.h"

#include "engine/core/FileReplace.h"
#include "engine/platform/StopSignals.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kEventForms =
    "'<frame> <held 0|1> <x> <y>', '<frame> dt <seconds>' or '<frame> visible <0|1>'";

/// The words of `line` into `out`, which keeps its room from line to line.
void tokens(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of a line leave an empty last word, which is not kept. The words are
        // views into the script's text, so they must not outlive it.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
}

std::optional<uint64_t> parseUnsigned(std::string_view s) {
    // The largest 19-digit number, just under 10^19, is below the 64-bit limit of about 1.8 x
    // 10^19, so the loop needs no overflow check. Signs are refused as non-digits.
    if (s.empty() || s.size() > 19) return std::nullopt; // 19 digits always fit
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

std::optional<float> parseFloat(std::string_view s) {
    const std::string text(s); // strtof needs a terminated string
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // The whole word must be used up, so "12px" fails. strtof also accepts "inf" and "nan", which
    // the finite check refuses, and ERANGE catches values too large or too small for a float.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> parseFlag(std::string_view s) {
    if (s == "0") return false;
    if (s == "1") return true;
    return std::nullopt;
}

// Rebuilds a line for an error message, with its comment gone and single spaces between words.
std::string joined(const std::vector<std::string_view>& parts) {
    std::string out;
    for (std::string_view p : parts) {
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName,
                                              std::vector<std::string>& errors) {
    InputScript script;
    // The caller's list may already hold errors from elsewhere, so both the limit and the final
    // verdict count from here.
    const size_t errorsBefore = errors.size();
    size_t unlisted = 0;
    std::vector<std::string_view> t;
    uint64_t lastFrame = 0;
    size_t lineNumber = 0;
    size_t pos = 0;
    // Each pass sets pos one past the line's end, so text without a final newline still has its
    // last line read. For "a\n" the passes start at 0 and 2, the second finds an empty line, and
    // pos becomes 3, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // In a file with CRLF line ends the carriage return goes with the comment if there is one;
        // otherwise the next line removes it.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        tokens(line, t);
        if (t.empty()) continue;
        // The reason is made only for the lines listed: a script of millions of bad lines stays cheap.
        auto fail = [&](const auto& reason) {
            if (errors.size() - errorsBefore < kMaxErrors)
                errors.push_back(fmt::format("{}:{}: {}", fileName, lineNumber, reason()));
            else
                ++unlisted;
        };

        if (t[0] == "seed" || t[0] == "frames") {
            const bool isSeed = t[0] == "seed";
            // A wrong number of words also gives an empty value, so both mistakes share one
            // message.
            const std::optional<uint64_t> n = t.size() == 2 ? parseUnsigned(t[1]) : std::nullopt;
            if (!n || (isSeed && *n > UINT32_MAX)) {
                fail([&] {
                    return fmt::format("expected '{} <{}>', got '{}'", t[0],
                                       isSeed ? "unsigned 32-bit integer" : "frame count", joined(t));
                });
            } else if (isSeed ? script.Seed.has_value() : script.Frames.has_value()) {
                fail([&] { return fmt::format("'{}' is given twice", t[0]); });
            } else if (isSeed) {
                script.Seed = static_cast<uint32_t>(*n);
            } else {
                script.Frames = *n;
            }
            continue;
        }
        if (t[0] == "level" || t[0] == "levels") {
            // A reference to the chosen field lets both keywords share the same checks. The
            // INT32_MAX limit keeps the later cast to int exact.
            std::optional<int>& field = t[0] == "level" ? script.Level : script.Levels;
            const std::optional<uint64_t> n = t.size() == 2 ? parseUnsigned(t[1]) : std::nullopt;
            if (!n || *n < 1 || *n > INT32_MAX)
                fail([&] { return fmt::format("expected '{} <number from 1>', got '{}'", t[0], joined(t)); });
            else if (field)
                fail([&] { return fmt::format("'{}' is given twice", t[0]); });
            else
                field = static_cast<int>(*n);
            continue;
        }
        if (t[0] == "scene") {
            // Words are split at blanks, so a resource path containing a space is refused here as
            // too many words.
            if (t.size() != 2)
                fail([&] { return fmt::format("expected 'scene <resource path>', got '{}'", joined(t)); });
            else if (script.Scene)
                fail([&] { return std::string("'scene' is given twice"); });
            else
                script.Scene = std::string(t[1]);
            continue;
        }
        if (t[0] == "screen") {
            const std::optional<float> w = t.size() == 3 ? parseFloat(t[1]) : std::nullopt;
            const std::optional<float> h = t.size() == 3 ? parseFloat(t[2]) : std::nullopt;
            // An empty value from a wrong word count or a bad number fails this too, so one
            // message covers every case.
            const auto side = [](std::optional<float> v) { return v && *v > 0 && *v <= kMaxScreenSide; };
            if (!side(w) || !side(h))
                fail([&] {
                    return fmt::format(
                        "expected 'screen <width> <height>' in pixels, each above 0 and at most {}, "
                        "got '{}'",
                        kMaxScreenSide, joined(t));
                });
            else if (script.Screen)
                fail([&] { return std::string("'screen' is given twice"); });
            else
                script.Screen = Vec2(*w, *h);
            continue;
        }

        // Whatever is not a header keyword must start with a frame number, so a misspelt keyword
        // is reported here.
        const std::optional<uint64_t> frame = parseUnsigned(t[0]);
        if (!frame) {
            fail([&] { return fmt::format("expected {}, got '{}'", kEventForms, joined(t)); });
            continue;
        }
        // Events on an equal frame are allowed, as a tap needs a press and a release on one frame.
        // The order is checked across all three kinds of event together, which puts each list in
        // order as well.
        if (*frame < lastFrame) {
            fail([&] {
                return fmt::format("frame {} comes after frame {}: lines must be in frame order", *frame,
                                   lastFrame);
            });
            continue;
        }
        // The second word and the word count select the kind of event: "0 dt 0.5" has three words,
        // "12 1 270.5 480" has four. A held value other than 0 or 1 falls through to the general
        // message.
        if (t.size() == 3 && t[1] == "dt") {
            const std::optional<float> s = parseFloat(t[2]);
            if (!s || *s <= 0 || *s > kMaxFrameTime) {
                fail([&] {
                    return fmt::format(
                        "expected '<frame> dt <seconds>' with seconds above 0 and at most {}, got '{}'",
                        kMaxFrameTime, joined(t));
                });
                continue;
            }
            script.FrameTimes.push_back({*frame, *s});
        } else if (t.size() == 3 && t[1] == "visible") {
            const std::optional<bool> v = parseFlag(t[2]);
            if (!v) {
                fail([&] { return fmt::format("expected '<frame> visible <0|1>', got '{}'", joined(t)); });
                continue;
            }
            script.Visibility.push_back({*frame, *v});
        } else if (t.size() == 4 && (t[1] == "0" || t[1] == "1")) {
            const std::optional<float> x = parseFloat(t[2]);
            const std::optional<float> y = parseFloat(t[3]);
            if (!x || !y) {
                fail([&] {
                    return fmt::format("expected pixel coordinates in '<frame> <held> <x> <y>', got '{}'",
                                       joined(t));
                });
                continue;
            }
            script.Pointer.push_back({*frame, t[1] == "1", Vec2(*x, *y)});
        } else {
            fail([&] { return fmt::format("expected {}, got '{}'", kEventForms, joined(t)); });
            continue;
        }
        // Only accepted events get this far. A bad line such as "900 dt x" therefore does not make
        // a following frame 12 look out of order.
        lastFrame = *frame;
    }
    // With 150 bad lines the list grows by 101 entries: 100 reasons and this one, saying "and 50
    // more".
    if (unlisted > 0) errors.push_back(fmt::format("{}: \u2026 and {} more", fileName, unlisted));
    // One bad line rejects the whole script, since a replay with events left out would be a
    // different run.
    if (errors.size() != errorsBefore) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::vector<std::string>& errors) {
    // A device or a pipe could feed us without end, and a directory reads as nothing.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A path that does not exist passes this check and gets its message from the failed open
    // below.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        errors.push_back(fmt::format("{}: the input script is not a regular file", path));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(fmt::format("{}: cannot read the input script ({})", path, std::strerror(errno)));
        return std::nullopt;
    }
    // One byte more than the limit is asked for, so a file of exactly kMaxBytes is accepted while
    // a longer one fills the extra byte and is refused, without reading the rest.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early and sets the stream's fail state, which is expected here;
    // gcount tells how much arrived.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        errors.push_back(fmt::format("{}: the input script is larger than {} MB", path, kMaxBytes >> 20));
        return std::nullopt;
    }
    return Parse(text, path, errors);
}

// The first line is a comment that Parse skips. fmt writes a float in the shortest form that reads
// back as the same value, so frame times survive the trip through text exactly.
std::string InputScript::ToText() const {
    std::string out = "# input: '<frame> <held 0|1> <x> <y>' in pixels from the lower left, "
                      "'<frame> dt <seconds>', '<frame> visible <0|1>'\n";
    if (Scene) out += fmt::format("scene {}\n", *Scene);
    if (Seed) out += fmt::format("seed {}\n", *Seed);
    if (Screen) out += fmt::format("screen {} {}\n", Screen->x, Screen->y);
    if (Frames) out += fmt::format("frames {}\n", *Frames);
    if (Level) out += fmt::format("level {}\n", *Level);
    if (Levels) out += fmt::format("levels {}\n", *Levels);
    // Merge the three streams by frame; within a frame: duration, visibility, pointer.
    size_t p = 0, d = 0, v = 0;
    while (p < Pointer.size() || d < FrameTimes.size() || v < Visibility.size()) {
        // At least one list still has events, so the minimum below is always a real frame. If the
        // next ones are pointer 12, duration 0 and visibility 300, the passes write frames 0, 12
        // and 300. Each inner loop then writes all its events of that frame in their stored order,
        // which keeps a press ahead of its release.
        uint64_t frame = UINT64_MAX;
        if (p < Pointer.size()) frame = std::min(frame, Pointer[p].Frame);
        if (d < FrameTimes.size()) frame = std::min(frame, FrameTimes[d].Frame);
        if (v < Visibility.size()) frame = std::min(frame, Visibility[v].Frame);
        for (; d < FrameTimes.size() && FrameTimes[d].Frame == frame; ++d)
            out += fmt::format("{} dt {}\n", frame, FrameTimes[d].Seconds);
        for (; v < Visibility.size() && Visibility[v].Frame == frame; ++v)
            out += fmt::format("{} visible {}\n", frame, Visibility[v].Visible ? 1 : 0);
        for (; p < Pointer.size() && Pointer[p].Frame == frame; ++p)
            out += fmt::format("{} {} {} {}\n", frame, Pointer[p].Held ? 1 : 0, Pointer[p].Position.x,
                               Pointer[p].Position.y);
    }
    return out;
}

bool InputScript::Save(const std::string& path, std::string& error) const {
    // A stop signal while a pipe waits for its reader gives the wait up; a second one ends the process.
    const int before = StopSignals::Received();
    // Comparing with the count taken above means that a signal received before the save does not
    // cut it short.
    if (WriteFileReplacing(path, ToText(), error, [before] { return StopSignals::Received() != before; }))
        return true;
    error = fmt::format("cannot record the input: {}", error);
    return false;
}

// ---- player ----

InputScriptPlayer::FrameEvents InputScriptPlayer::Advance(uint64_t frame) {
    // The cursors only move forward, so a whole replay passes over each list once. Asking for the
    // same frame again gives no events, and going back to an earlier one does not bring its events
    // back.
    FrameEvents due;
    // Skip what belongs to frames already past (a caller that starts late).
    auto take = [frame](const auto& events, size_t& next) {
        while (next < events.size() && events[next].Frame < frame)
            ++next;
        const size_t first = next;
        while (next < events.size() && events[next].Frame == frame)
            ++next;
        // The span points into the player's own script, so no events are copied.
        return std::span(events.data() + first, next - first);
    };
    const auto times = take(mScript.FrameTimes, mNextFrameTime);
    // If a frame has several durations the last one wins. With none the field stays unset, which
    // means no change rather than a duration of zero.
    if (!times.empty()) due.FrameTime = times.back().Seconds;
    // Unlike durations, these are handed out in full, because a press and a release on one frame
    // both matter.
    due.Visibility = take(mScript.Visibility, mNextVisibility);
    due.Pointer = take(mScript.Pointer, mNextPointer);
    return due;
}

// ---- recorder ----

void InputScriptRecorder::FrameTime(uint64_t frame, float seconds) {
    auto& times = mScript.FrameTimes;
    // A duration holds until the next entry, so an equal one adds nothing. Feeding 0.016 for
    // frames 0 and 1 and 0.033 for frame 2 stores two entries, at frames 0 and 2.
    if (!times.empty() && times.back().Seconds == seconds) return;
    // A second duration for the same frame replaces the first, in line with the player, which uses
    // the last one.
    if (!times.empty() && times.back().Frame == frame)
        times.back().Seconds = seconds;
    else
        times.push_back({frame, seconds});
}

void InputScriptRecorder::Pointer(uint64_t frame, bool held, Vec2 position) {
    auto& events = mScript.Pointer;
    // Only the last feed of a run with one held state counts for the frame, so it may overwrite the run's
    // earlier ones; a change of held state within the frame must stay (it may be a tap).
    if (!events.empty() && events.back().Frame == frame && events.back().Held == held) {
        // On frame 12, held feeds at (10, 10) and (20, 20) leave one event at (20, 20); a release
        // there on the same frame then adds a second event.
        events.back().Position = position;
    } else if (held != mHeld || position != mPosition) {
        events.push_back({frame, held, position});
    }
    // Updated after a merge as well, so that the next frame is compared with the position last fed
    // and an unchanged pointer is not recorded again.
    mHeld = held;
    mPosition = position;
}

void InputScriptRecorder::Visibility(uint64_t frame, bool visible) {
    // Each call is stored, even when it repeats the state before it; unlike the other two, this
    // list is not thinned out.
    mScript.Visibility.push_back({frame, visible});
}

InputScript InputScriptRecorder::Finish(uint64_t frames, uint32_t seed, Vec2 screen) {
    // Works on a copy, so the recorder keeps its events and can go on recording. Scene, Level and
    // Levels stay unset here; a caller that wants them in the file sets them on the result.
    InputScript out = mScript;
    out.Frames = frames;
    out.Seed = seed;
    out.Screen = screen;
    return out;
}
