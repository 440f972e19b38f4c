/*
 * Feeds shader text from string literals to Shader::Parse and looks at what comes back, which is
 * either an asset with properties and render state or an error naming the file and line. Accepted
 * assets are then asked for their stage sources in two GLSL dialects, and the last test passes
 * them to CheckShaderSources and compares its problems with exact text. A failed parse leaves no
 * asset to dereference, so the tests that use one assert success first, while the bad-file cases
 * look only at the error.
 */
#include "engine/render/Shader.h"
#include "engine/render/ShaderCheck.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kStages = "@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";

} // namespace

TEST(Shader, ReadsPropertiesAndRenderState) {
    // Opens with a // line and mixes three kinds of property with four state directives, so one
    // parse covers skipping comments, reading defaults and setting state.
    const std::string text =
        std::string("// comment\n@property _Color color 1 0.5 0 1\n@property _Amount float 0.25\n"
                    "@property _MainTex texture black\n@blend additive\n@cull off\n"
                    "@zwrite off\n@ztest always\n") +
        kStages;
    const Shader::ParseResult parsed = Shader::Parse("Probe", "Shaders/Probe.glsl", text);
    ASSERT_TRUE(parsed.Asset) << parsed.Error;
    const Shader& shader = *parsed.Asset;
    // Exactly three: neither the comment line nor the state directives may show up as properties.
    ASSERT_EQ(shader.Properties().size(), 3u);
    // 1, 0.5 and 0 have exact float forms, so the parsed colour can be compared without a
    // tolerance.
    EXPECT_EQ(shader.FindProperty("_Color")->DefaultColor, (Rgba{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(shader.FindProperty("_Amount")->DefaultFloat, 0.25f);
    EXPECT_EQ(shader.FindProperty("_MainTex")->DefaultTex, DefaultTexture::Black);
    // An unknown name gives null, which callers have to check before they use the result.
    EXPECT_EQ(shader.FindProperty("_Missing"), nullptr);
    EXPECT_EQ(shader.State().Blend, BlendMode::Additive);
    EXPECT_EQ(shader.State().Cull, CullMode::Off);
    EXPECT_FALSE(shader.State().ZWrite);
    EXPECT_EQ(shader.State().ZTest, DepthTest::Always);
    // No directive says "transparent"; the answer has to follow from the state that was parsed
    // above.
    EXPECT_TRUE(shader.IsTransparent());
}

TEST(Shader, BadFilesSayWhichLineAndWhy) {
    struct Case {
        const char* Header; // followed by valid stages unless it brings its own
        // Only a part of the message, searched for anywhere in it, so a row can leave out the line
        // number, as the one about GLSL identifiers does.
        const char* Expected;
        bool OwnStages = false;
    };
    const Case cases[] = {
        {"@property _Color colour 1 1 1 1\n", "line 1: unknown property type 'colour'"},
        {"\n@property _Color color 1 1 1\n", "line 2: color property '_Color' needs four numbers"},
        {"@property _A float x\n", "line 1: float property '_A' needs one number"},
        {"@property _T texture pink\n", "line 1: texture property '_T' needs a default"},
        {"@property 9lives float 1\n", "is not a GLSL identifier"},
        {"@property _A float 1\n@property _A float 2\n", "line 2: property '_A' is declared twice"},
        {"@blend sometimes\n", "line 1: bad value for @blend"},
        {"@queue later\n", "line 1: bad value for @queue"},
        {"@pass\n", "line 1: unknown directive '@pass'"},
        {"@vertex\nvoid main() {}\n", "no @fragment section", true},
        {"@fragment\nvoid main() {}\n", "no @vertex section", true},
        {"@vertex\n@fragment\n@vertex\n", "line 3: a second @vertex section", true},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(c.Header) + (c.OwnStages ? "" : kStages);
        const Shader::ParseResult parsed = Shader::Parse("Probe", "Shaders/Probe.glsl", text);
        EXPECT_FALSE(parsed.Asset) << c.Header;
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the file path.
        EXPECT_EQ(parsed.Error.rfind("Shaders/Probe.glsl: ", 0), 0u) << parsed.Error;
        EXPECT_NE(parsed.Error.find(c.Expected), std::string::npos) << "got: " << parsed.Error;
    }
}

TEST(Shader, QueueFollowsBlendingUnlessTheFileSetsIt) {
    struct Case {
        const char* Header;
        RenderQueue Expected;
    };
    // An explicit @queue has to win on either side of @blend, which is why the decal rows come in
    // both orders: a parser that set the queue as soon as it read @blend would lose the decal in
    // one of them. With neither directive the queue is Geometry.
    const Case cases[] = {
        {"", RenderQueue::Geometry},
        {"@blend alpha\n", RenderQueue::Transparent},
        {"@blend additive\n", RenderQueue::Transparent},
        {"@queue decal\n@blend alpha\n", RenderQueue::Decal},
        {"@blend alpha\n@queue decal\n", RenderQueue::Decal},
        {"@queue sky\n", RenderQueue::Sky},
        {"@queue transparent\n", RenderQueue::Transparent},
    };
    for (const Case& c : cases) {
        const Shader::ParseResult parsed =
            Shader::Parse("Probe", "Shaders/Probe.glsl", std::string(c.Header) + kStages);
        ASSERT_TRUE(parsed.Asset) << parsed.Error;
        EXPECT_EQ(parsed.Asset->State().Queue, c.Expected) << c.Header;
    }
}

TEST(Shader, StageSourcesTargetBothDialectsAndKeepFileLineNumbers) {
    const Shader::ParseResult parsed =
        Shader::Parse("Probe", "Shaders/Probe.glsl",
                      "@property _Tint color 1 1 1 1\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n");
    ASSERT_TRUE(parsed.Asset) << parsed.Error;
    const std::string desktop = parsed.Asset->Source(ShaderStage::Fragment, ShaderDialect::Glsl330);
    const std::string es = parsed.Asset->Source(ShaderStage::Fragment, ShaderDialect::GlslEs300);
    // GLSL allows nothing but white space and comments before #version, so the directive has to
    // open the generated source, ahead of uniforms and #line.
    EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    // GLSL ES gives floats no default precision in a fragment shader, so without this line a stage
    // that uses a float would not compile there.
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
    // The stage body never declares _Tint. The uniform comes from the @property line, with a color
    // turned into a vec4.
    EXPECT_NE(desktop.find("uniform vec4 _Tint;"), std::string::npos);
    // The body of @fragment starts on line 5 of the file.
    EXPECT_NE(desktop.find("#line 5\nvoid main() {}"), std::string::npos);
}

TEST(ShaderCheck, CompilesBothStagesInBothDialectsAndNamesTheFileLine) {
    struct Case {
        const char* Name;
        const char* Fragment; // the body of the fragment stage, from the file's line 4
        // The complete lines in the order they are reported, GLSL 3.30 before GLSL ES 3.00, and
        // empty when both compile. The column is 1 even for o_Colour, which is indented by four
        // spaces.
        std::vector<std::string> Problems;
    } cases[] = {
        {"Good", "void main() { o_Color = vec4(1.0); }\n", {}},
        {"Typo",
         "void main() {\n    o_Colour = vec4(1.0);\n}\n",
         {"Shaders/Typo.glsl:5:1: error: GLSL 3.30 fragment stage does not compile: 'o_Colour' : undeclared "
          "identifier",
          "Shaders/Typo.glsl:5:1: error: GLSL ES 3.00 fragment stage does not compile: 'o_Colour' : "
          "undeclared "
          "identifier"}},
        // An int where a float belongs converts in desktop GLSL, not on phones.
        {"DesktopOnly",
         "void main() { float one = 1; o_Color = vec4(one); }\n",
         {"Shaders/DesktopOnly.glsl:4:1: error: GLSL ES 3.00 fragment stage does not compile: '=' :  cannot "
          "convert "
          "from ' "
          "const int' to ' temp highp float'"}},
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string("@vertex\nvoid main() { gl_Position = vec4(0.0); }\n@fragment\n") + c.Fragment;
        // The path is built from the case's name because the expected problems start with it, as
        // in Shaders/Typo.glsl.
        const Shader::ParseResult parsed =
            Shader::Parse(c.Name, std::string("Shaders/") + c.Name + ".glsl", text);
        // Bad GLSL still parses: Parse reads the directives and sections, and a mistake inside a
        // stage appears only when CheckShaderSources compiles it.
        ASSERT_TRUE(parsed.Asset) << c.Name;
        std::vector<std::string> lines;
        for (const AssetProblem& p : CheckShaderSources(*parsed.Asset))
            lines.push_back(p.ToString());
        // Comparing the whole list also fails on an extra, missing or reordered problem.
        EXPECT_EQ(lines, c.Problems) << c.Name;
    }
}
