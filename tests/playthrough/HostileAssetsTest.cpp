// Hostile copies of the shipped assets, each with one planted fault, through the real executable (built with
// the same sanitizers as the tests): --check must fail naming the file, and a headless run must either refuse
// with exit code 1 or play on, never with a sanitizer report or a hang.

#include "engine/assets/ResourceStore.h"

#include <gtest/gtest.h>

#include <cctype>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// Code stays -1 when the pipe can't be opened or the shell doesn't exit normally. No case expects
// -1, so both count as failures.
struct Output {
    int Code = -1;
    std::string Text;
};

/// The game of this build: tests/test_playthrough and app/stick_squad share the build folder.
std::string gameExecutable() {
    // The link resolves to the test binary itself, so build/tests/test_playthrough gives build,
    // then build/app/stick_squad. The working folder plays no part; canonical throws if the path
    // can't be resolved.
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "stick_squad").string();
}

// The arguments pass through a shell, so callers must quote paths themselves. When the 120 s run
// out, `timeout` exits with 124, which no expectation accepts. Standard error is merged into
// standard output, because sanitizer reports are written there.
Output runGame(const std::string& arguments) {
    // `timeout`: a run that blocks (on a pipe, say) fails the case instead of the whole suite.
    const std::string command =
        "SDL_AUDIODRIVER=dummy timeout 120 '" + gameExecutable() + "' " + arguments + " 2>&1";
    Output out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    // Appends by length, since the output may hold zero bytes. Reading to the end before pclose
    // also keeps the child from blocking on a full pipe or being cut off while it still writes.
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.Text.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    out.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Creates missing parent folders, so a case can plant templates in a folder of its own. Binary
// mode keeps planted bytes exact.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is on file before the
    // game is started.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A file that can't be opened reads as an empty string; edit() then fails because its `from` text
// isn't found.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Replaces the first `from` in a file with `to`; fails the test when it is not there.
void edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = read(file);
    const size_t at = text.find(from);
    // A failed ASSERT returns from edit() alone, leaving the file unchanged; the calling lambda
    // goes on.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    write(file, text.replace(at, from.size(), to));
}

void replaceByFolder(const fs::path& file) {
    // The file must go first: create_directories can't make a folder where a regular file stands.
    fs::remove(file);
    fs::create_directories(file);
}

struct Hostile {
    const char* Name;
    // Runs on the case's private copy of the assets, before the game is started, so it may delete
    // or overwrite anything under `root`.
    std::function<void(const fs::path& root)> Plant;
    const char* Named; // what the check's error names: the file, or for the root a phrase; null: the check
                       // accepts the value (it is degenerate, not malformed) and the run copes with it
};

// Each Name becomes part of both a test name and a folder name, so it must be unique and hold only
// letters, digits and underscores.
const Hostile kCases[] = {
    {"TemplateIsAFolder", [](const fs::path& r) { replaceByFolder(r / "Prefabs/Bullet.json"); },
     "Prefabs/Bullet.json: error: cannot be read: it is a folder"},
    {"TemplateIsAPipe",
     [](const fs::path& r) {
         // mkfifo fails if the name is taken, so the template is removed first. Opening a pipe
         // that has no writer blocks a plain read, so the game has to look at the file's type
         // before opening it.
         fs::remove(r / "Prefabs/Enemy.json");
         ASSERT_EQ(::mkfifo((r / "Prefabs/Enemy.json").c_str(), 0600), 0);
     },
     "Prefabs/Enemy.json: error: cannot be read: it is a named pipe"},
    {"SparseHugeTemplate", [](const fs::path& r) { fs::resize_file(r / "Levels/Level2.json", 10ull << 30); },
     "Levels/Level2.json: error: the file is 10737418240 bytes"},
    {"SmallPngOfAHugeImage",
     [](const fs::path& r) {
         // The header's width and height say 16384 x 16384; the decoder never reads further.
         std::string png = read(r / "Textures/Crate.png");
         // A PNG starts with 8 signature bytes, then the header chunk's 4-byte length and 4-byte
         // type, which puts the width at byte 16 and the height at byte 20. Both are big-endian:
         // 00 00 40 00 is 0x4000, or 16384. The explicit length 4 is needed because the literal
         // begins with a zero byte.
         for (const size_t field : {size_t{16}, size_t{20}})
             png.replace(field, 4, std::string("\0\0\x40\0", 4));
         write(r / "Textures/Crate.png", png);
     },
     "Textures/Crate.png: error: the image is 16384x16384 pixels"},
    {"TemplatesThatDoubleAtEachLevel",
     [](const fs::path& r) {
         // Counting one object per template root, L0 makes 1 and each further level 2n + 1: L15
         // makes 65,535 and L16 131,071. L16 is therefore the first to pass 100,000, and does so
         // in its second child, as the expected message says.
         write(r / "Prefabs/Doubling/L0.json", R"({"name": "Leaf"})");
         for (int k = 1; k <= 22; ++k)
             write(r / ("Prefabs/Doubling/L" + std::to_string(k) + ".json"),
                   R"({"children": [{"template": "Prefabs/Doubling/L)" + std::to_string(k - 1) +
                       R"("}, {"template": "Prefabs/Doubling/L)" + std::to_string(k - 1) + R"("}]})");
         // Hooks the chain into a level, so that the run can meet it as well as the check.
         edit(r / "Levels/Level1.json", R"("children": [)",
              R"("children": [{"template": "Prefabs/Doubling/L22"},)");
     },
     "Prefabs/Doubling/L16.json: error: $.children[1].template: the template would create more than 100000"},
    {"GlslSyntaxError",
     [](const fs::path& r) { edit(r / "Shaders/Lit.glsl", "gl_Position =", "gl_Position = ="); },
     "Shaders/Lit.glsl:"},
    {"FontIsAFolder", [](const fs::path& r) { replaceByFolder(r / "Fonts/DejaVuSans-Bold.ttf"); },
     "Fonts/DejaVuSans-Bold.ttf: error: cannot be read: it is a folder"},
    {"FontCutShort", [](const fs::path& r) { fs::resize_file(r / "Fonts/DejaVuSans-Bold.ttf", 5000); },
     "Fonts/DejaVuSans-Bold.ttf: error: "},
    {"FontWithBadTableOffsets",
     [](const fs::path& r) {
         std::string font = read(r / "Fonts/DejaVuSans-Bold.ttf");
         // The table count is a big-endian 16-bit number at byte 4. Without the unsigned casts, a
         // byte above 0x7f would be sign-extended and spoil the sum.
         const size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
         // Table records are 16 bytes each and start at byte 12, with the table's offset 8 bytes
         // into the record: the second record's offset is at 12 + 16 + 8 = 36. Each is set to
         // 0x7ff0f0f0, about 2 GB into the file and far past its end.
         for (size_t t = 0; t < tables; ++t)
             font.replace(12 + 16 * t + 8, 4, "\x7f\xf0\xf0\xf0");
         write(r / "Fonts/DejaVuSans-Bold.ttf", font);
     },
     "Fonts/DejaVuSans-Bold.ttf: error: "},
    {"SoundIsAFolder", [](const fs::path& r) { replaceByFolder(r / "Audios/Hit.wav"); },
     "Audios/Hit.wav: error: cannot be read: it is a folder"},
    {"GarbageOggBesideAGoodWav",
     [](const fs::path& r) { write(r / "Audios/Hit.ogg", "OggS but not really"); },
     "Audios/Hit.ogg: error: never loaded: Audios/Hit.wav has the same resource path"},
    {"GarbageSound", [](const fs::path& r) { write(r / "Audios/Shot.wav", std::string(3000, '\x07')); },
     "Audios/Shot.wav: error: "},
    {"HugeBrokenMaterial",
     [](const fs::path& r) { write(r / "Materials/Crate.mat", std::string(6 << 20, '{')); },
     "Materials/Crate.mat: error: the file is 6291456 bytes"},
    {"EmptyAssetsFolder",
     [](const fs::path& r) {
         // The root itself is made again, so the fault is an empty folder and not a missing one.
         fs::remove_all(r);
         fs::create_directories(r);
     },
     "no assets under the assets root"},
    {"EscapeSequencesInAFile",
     [](const fs::path& r) {
         // JSON's own escapes put the terminal's control characters into a key.
         edit(r / "Levels/Level1.json", R"("name": "Level1")",
              R"("name": "Level1", "\u001b]0;owned\u0007\u001b[2J": 1)");
     },
     "Levels/Level1.json: error: $.\\x1b]0;owned\\x07\\x1b[2J: unknown key"},
    {"JsonNestedThousandsDeep",
     [](const fs::path& r) {
         // The brackets are balanced, so the JSON is well formed and its depth is the fault.
         edit(r / "Levels/Level1.json", R"("name": "Level1",)",
              R"("name": "Level1", "components": )" + std::string(5000, '[') + std::string(5000, ']') + ",");
     },
     "Levels/Level1.json:3:"},
    {"IncludesChainedThousandsDeep",
     [](const fs::path& r) {
         // Each link includes just one other, so the chain makes about 3,000 objects, well below
         // the 100,000 limit that stops the doubling case. Only the depth of the includes is left
         // to refuse it.
         write(r / "Prefabs/Chain/C0.json", R"({"name": "End"})");
         for (int k = 1; k <= 3000; ++k)
             write(r / ("Prefabs/Chain/C" + std::to_string(k) + ".json"),
                   R"({"children": [{"template": "Prefabs/Chain/C)" + std::to_string(k - 1) + R"("}]})");
         edit(r / "Levels/Level1.json", R"("children": [)",
              R"("children": [{"template": "Prefabs/Chain/C3000"},)");
     },
     "includes deep, from "},
    {"NumberBeyondADouble",
     [](const fs::path& r) { edit(r / "Levels/Level1.json", R"("Speed": 6.5)", R"("Speed": 1e400)"); },
     "Levels/Level1.json: error: malformed JSON: number overflow parsing '1e400'"},
    // Numbers that would break the game's arithmetic: refused by their fields' limits, or (a zero scale hides
    // an object, which is no fault) coped with at run time.
    {"LevelRootOfZeroScale",
     [](const fs::path& r) {
         edit(r / "Levels/Level1.json", R"("name": "Level1",)", R"("name": "Level1", "scale": [0, 0, 0],)");
     },
     nullptr},
    {"ClipOfAlmostNoLength",
     [](const fs::path& r) { edit(r / "Anims/Stickman/Run.anim", R"("length": 0.5)", R"("length": 1e-30)"); },
     "Anims/Stickman/Run.anim: error: $.length: expected a number of seconds from 0.001"},
    {"RunWithoutDirection",
     [](const fs::path& r) { edit(r / "Levels/Level1.json", R"("Dir": [0, 0, 1])", R"("Dir": [0, 0, 0])"); },
     "Levels/Level1.json: error: $.components[0].fields.Dir: expected a direction, not [0, 0, 0]"},
    {"HugeRunSpeed",
     [](const fs::path& r) { edit(r / "Levels/Level1.json", R"("Speed": 6.5)", R"("Speed": 1e30)"); },
     "Levels/Level1.json: error: $.components[0].fields.Speed: expected a number above 0 and at most 100, "
     "got "
     "1e+30"},
    {"NegativeRunSpeed",
     [](const fs::path& r) { edit(r / "Levels/Level1.json", R"("Speed": 6.5)", R"("Speed": -6.5)"); },
     "Levels/Level1.json: error: $.components[0].fields.Speed: expected a number above 0 and at most 100, "
     "got -6.5"},
    {"HugeParticleCount",
     [](const fs::path& r) {
         // The largest 32-bit signed integer: it still fits an int, so the field's own limit has
         // to refuse it.
         edit(r / "Prefabs/Effects/BloodEffect.json", R"("MaxParticles": 32)",
              R"("MaxParticles": 2147483647)");
     },
     "Prefabs/Effects/BloodEffect.json: error: $.components[0].fields.MaxParticles: expected a number from 0 "
     "to "
     "10000"},
};

class HostileAssets : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        // The process id and the case name keep test processes running side by side out of each
        // other's folders.
        mRoot = fs::temp_directory_path() / ("hostile-" + std::to_string(::getpid()) + "-" + GetParam().Name);
        // Clears what an interrupted run with the same process id may have left, so the copy
        // starts from nothing.
        fs::remove_all(mRoot);
        fs::copy(ResourceStore::DefaultRoot(), mRoot, fs::copy_options::recursive);
    }
    // Runs after a failed assertion too, so the copy is removed either way.
    void TearDown() override { fs::remove_all(mRoot); }
    fs::path mRoot;
};

/// True when `text` holds `named` ("File: error: ..."), the check placing it at a line and column or not.
bool names(const std::string& text, const std::string& named) {
    const size_t cut = named.find(": error: ");
    // Names without ": error: " are plain phrases, such as "Levels/Level1.json:3:", and are
    // searched for as they stand.
    if (cut == std::string::npos) return text.find(named) != std::string::npos;
    const std::string file = named.substr(0, cut);
    const std::string rest = named.substr(cut);
    // Tries every mention of the file, since an earlier one may belong to another message.
    for (size_t at = text.find(file); at != std::string::npos; at = text.find(file, at + 1)) {
        size_t i = at + file.size();
        // Skips a position: in "Level1.json:3:7: error: ..." a digit follows the colon, so the
        // search for ": " moves past ":3:7" to where `rest` must begin. Without a position, `i` is
        // already there.
        if (i < text.size() && text[i] == ':' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            i = text.find(": ", i);
            if (i == std::string::npos) return false;
        }
        if (text.compare(i, rest.size(), rest) == 0) return true;
    }
    return false;
}

bool sanitizerSpoke(const std::string& text) {
    // Static, so the expression is compiled once for all cases.
    static const std::regex kReport(
        "runtime error:|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer");
    return std::regex_search(text, kReport);
}

} // namespace

TEST_P(HostileAssets, TheCheckNamesTheFileAndARunRefusesOrPlaysOn) {
    GetParam().Plant(mRoot);
    const std::string assets = "--assets '" + mRoot.string() + "'";

    const Output check = runGame("--check " + assets);
    // A null Named marks a value the check must accept, so it expects exit code 0 and no message
    // is looked for.
    EXPECT_EQ(check.Code, GetParam().Named ? 1 : 0) << check.Text;
    if (GetParam().Named) {
        EXPECT_TRUE(names(check.Text, GetParam().Named)) << GetParam().Named << "\n" << check.Text;
    }
    EXPECT_FALSE(sanitizerSpoke(check.Text)) << check.Text;
    // Escape bytes from a file must be printed as the visible text \x1b, as EscapeSequencesInAFile
    // expects; a raw one would act on the terminal.
    EXPECT_EQ(check.Text.find('\x1b'), std::string::npos) << "raw bytes of a file reached the terminal";

    // Plays on until --frames ends it (0) or refuses (1).
    const Output run = runGame("--headless --frames 600 " + assets);
    EXPECT_TRUE(run.Code == 0 || run.Code == 1) << run.Code << "\n" << run.Text;
    // The exit code isn't enough: AddressSanitizer exits with 1 by default, which looks like a
    // refusal, and UndefinedBehaviorSanitizer by default reports and carries on, which can end in
    // 0.
    EXPECT_FALSE(sanitizerSpoke(run.Text)) << run.Text;
    EXPECT_EQ(run.Text.find('\x1b'), std::string::npos) << "raw bytes of a file reached the terminal";
}

INSTANTIATE_TEST_SUITE_P(Planted, HostileAssets, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Hostile>& c) {
                             // Names each test after its case instead of its index, so a failure
                             // or a test filter shows which fault was planted.
                             return std::string(c.param.Name);
                         });
