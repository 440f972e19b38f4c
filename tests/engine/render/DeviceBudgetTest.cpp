/*
 * Checks how a renderer's name, and a setting that can override it, decide between the small
 * budget for software rendering and the larger one for a GPU.
 */
#include "engine/render/DeviceBudget.h"

#include <gtest/gtest.h>

TEST(DeviceBudget, SoftwareRasterisersAreToldFromTheirRendererNames) {
    const struct {
        const char* Renderer;
        bool Software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Adreno (TM) 640", false},
        {"Mali-G78", false},
        {"WebKit WebGL", false}, // a page that hides its device
        {"", false},
    };
    for (const auto& c : cases) {
        const DeviceBudget budget = DeviceBudget::ForRenderer(c.Renderer);
        // A name that matches no known software rasteriser, the empty one included, gets the GPU
        // budget: anisotropy 8 and up to 8 samples, against 1 and 0 for software.
        EXPECT_EQ(budget.Software, c.Software) << c.Renderer;
        EXPECT_EQ(budget.MaxAnisotropy, c.Software ? 1.0f : 8.0f) << c.Renderer;
        EXPECT_EQ(budget.MaxScreenSamples, c.Software ? 0 : 8) << c.Renderer;
    }
}

TEST(DeviceBudget, ASettingOverridesTheRenderersBudgetAndAnUnknownOneIsReported) {
    const struct {
        const char* Renderer;
        const char* Setting;
        bool Software;
        bool Error;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "", true, false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "gpu", false, false},
        {"Adreno (TM) 640", "software", true, false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "GPU please", true, true},
    };
    for (const auto& c : cases) {
        std::string error;
        const DeviceBudget budget = DeviceBudget::Choose(c.Renderer, c.Setting, error);
        EXPECT_EQ(budget.Software, c.Software) << c.Setting;
        EXPECT_EQ(budget.MaxScreenSamples, c.Software ? 0 : 8) << c.Setting;
        EXPECT_EQ(!error.empty(), c.Error) << c.Setting;
        if (c.Error) {
            // The message has to name both the variable and the value it held, so that a mistyped
            // setting can be found.
            EXPECT_NE(error.find("GAME_DEVICE_BUDGET"), std::string::npos) << error;
            EXPECT_NE(error.find("GPU please"), std::string::npos) << error;
        }
    }
}
