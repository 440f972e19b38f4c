// The leak check at exit, as the suite runs it: a child process of this executable leaks on purpose under the
// suite's own ASAN_OPTIONS and LSAN_OPTIONS (inherited) and the compiled-in defaults, and its report must
// name the block. A check turned off, or a suppression that hides our code's blocks, fails here.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheck = true;
#else
constexpr bool kLeakCheck = false;
#endif

// Made and dropped on a thread of its own: a copy of the pointer left on the main stack would keep the
// block reachable and hide the leak this test wants reported.
template <typename Make> void dropOnAThread(Make make) {
    std::thread([make] {
        void* volatile block = make();
        block = nullptr;
        (void)block;
    }).join();
}

// The children: disabled, so only a run that names them (below) leaks.
TEST(LeakOnPurpose, DISABLED_DropsABlockOfItsOwn) {
    dropOnAThread([] { return std::malloc(4242); });
}

// A block of SDL's allocator that our code forgets to free is ours too, whatever library made it.
TEST(LeakOnPurpose, DISABLED_DropsABlockFromSdl) {
    using Malloc = void* (*)(size_t);
    const auto sdlMalloc = reinterpret_cast<Malloc>(::dlsym(RTLD_DEFAULT, "SDL_malloc"));
    ASSERT_NE(sdlMalloc, nullptr) << "SDL_malloc is not linked into this executable";
    dropOnAThread([sdlMalloc] { return sdlMalloc(4243); });
}

struct Child {
    int Status = -1;
    std::string Text;
};

Child runChild(const std::string& test) {
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // `timeout`: a child that hangs fails the case instead of the whole suite.
    const std::string command =
        "timeout 120 '" + self + "' --gtest_also_run_disabled_tests --gtest_filter=" + test + " 2>&1";
    Child child;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return child;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        child.Text.append(buffer.data(), n);
    child.Status = ::pclose(pipe);
    return child;
}

TEST(LeakCheck, ReportsABlockOurCodeDropsUnderTheSuitesOwnOptions) {
    if (!kLeakCheck) GTEST_SKIP() << "built without AddressSanitizer: no leak check to test";
    struct Case {
        const char* Test;
        const char* Report;
    };
    const Case cases[] = {
        {"LeakOnPurpose.DISABLED_DropsABlockOfItsOwn", "Direct leak of 4242 byte(s) in 1 object(s)"},
        {"LeakOnPurpose.DISABLED_DropsABlockFromSdl", "Direct leak of 4243 byte(s) in 1 object(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Test);
        const Child child = runChild(c.Test);
        EXPECT_NE(child.Text.find("[  PASSED  ] 1 test"), std::string::npos) << "the child did not run\n"
                                                                             << child.Text;
        EXPECT_NE(child.Text.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
            << child.Text;
        EXPECT_NE(child.Text.find(c.Report), std::string::npos) << child.Text;
        EXPECT_FALSE(WIFEXITED(child.Status) && WEXITSTATUS(child.Status) == 0) << "a leak ended with exit 0";
    }
}

} // namespace
