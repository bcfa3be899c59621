// Stages held to their shader profiles: loops past a profile's limits fail
// to compile with a message naming their line, the largest legal loops run
// every iteration, and a loop whose count is unknown when compiled ends at
// the executed-instruction limit.
#include <string>

#include "platform/d3dx9_effects/effect_fixture.h"

namespace d3d9_test {
namespace {

constexpr D3DCOLOR kRed = 0xFF0000;

// One pass of the stage: without parameters of the case's own its code
// starts on line 6. After a vertex stage a fragment stage follows.
std::string OneStage(std::string_view stageLine, std::string_view code, std::string_view parameters = "") {
    std::string text = "int Steps = 1000000\nfloat Far = 1000000\n";
    text.append(parameters).append("technique Main\n    pass Only\n        ").append(stageLine).append("\n");
    text.append(code).append("\n        end\n");
    if (stageLine.starts_with("vertex"))
        text += "        fragment\nvoid main() { fragColour = texCoord0; }\n        end\n";
    return text;
}

// red where n, counted in the stage's loops, meets the condition
std::string Counting(std::string_view loops, std::string_view condition) {
    return "void main() {\n    float n = 0.0;\n" + std::string(loops) + "\n    fragColour = vec4(" +
           std::string(condition) + " ? 1.0 : 0.0, 0.0, 0.0, 1.0);\n}";
}

constexpr std::string_view kLoopOf255 = "    for (int i = 0; i < 255; ++i) n += 1.0;\n";

std::string Repeated(std::string_view line, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += line;
    return lines;
}

class EffectProfileTest : public EffectTest {
protected:
    // A pixel of the quad drawn through the effect made of the text.
    D3DCOLOR Drawn(const std::string& text) {
        Com<ID3DXEffect> effect;
        *effect.out() = Create(text);
        if (!effect.get()) return 0;
        DrawPasses(effect.get());
        return Pixel(8, 8);
    }
};

TEST_F(EffectProfileTest, LoopsPastTheirProfileAreRefusedWithTheCompilersMessage) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"a count past 255", OneStage("fragment", Counting("    for (int i = 0; i < 256; ++i) n += 1.0;", "true")),
         "line 8: the loop runs 256 times; a ps_3_0 loop runs at most 255"},
        {"a count past 255 by a constant",
         OneStage("fragment ps_2_x", "const int Count = 300;\n" +
                                         Counting("    for (int i = Count; i > 0; i -= 1) n += 1.0;", "true")),
         "line 9: the loop runs 300 times; a ps_2_x loop runs at most 255"},
        {"a nest past the executed-instruction limit",
         OneStage("fragment",
                  Counting("    for (int i = 0; i < 255; ++i)\n"
                           "        for (int j = 0; j < 64; ++j) n += 1.0;",
                           "true")),
         "line 8: the loop runs at least 66301 instructions; a ps_3_0 shader runs at most 65535"},
        {"a nest past it through a call",
         OneStage("fragment", "float Inner() { float n = 0.0; for (int j = 0; j < 200; ++j) n += 1.0; return n; }\n" +
                                  Counting("    for (int i = 0; i < 200; ++i) n += Inner();", "true")),
         "line 9: the loop runs at least"},
        {"loops one after another past it", OneStage("fragment", Counting(Repeated(kLoopOf255, 70), "true")),
         "line 6: main runs at least 71473 instructions; a ps_3_0 shader runs at most 65535"},
        {"a loop in a profile that has none",
         OneStage("fragment ps_2_0", Counting("    for (int i = 0; i < 2; ++i) n += 1.0;", "true")),
         "line 8: a ps_2_0 shader has no loops"},
        {"loops five deep", OneStage("fragment", Counting("    for (int a = 0; a < 2; ++a)\n"
                                                          "     for (int b = 0; b < 2; ++b)\n"
                                                          "      for (int c = 0; c < 2; ++c)\n"
                                                          "       for (int d = 0; d < 2; ++d)\n"
                                                          "        for (int e = 0; e < 2; ++e) n += 1.0;",
                                                          "true")),
         "line 8: loops nest 5 deep here; a ps_3_0 shader nests them 4 deep at most"},
        {"loops two deep in vs_2_0",
         OneStage("vertex vs_2_0", "void main() {\n    gl_Position = vec4(aPosition.xy, 0.0, 1.0);\n"
                                   "    while (gl_Position.x < 0.0)\n"
                                   "        for (int i = 0; i < 2; ++i) gl_Position.x += 1.0;\n}"),
         "line 8: loops nest 2 deep here; a vs_2_0 shader nests them 1 deep at most"},
        {"code past its instruction slots", OneStage("fragment ps_2_0", "void main() {\n    fragColour = vec4(0.0);\n" +
                                                                 Repeated("    fragColour.r += 0.01;\n", 100) + "}"),
         "line 6: the code takes at least 101 instruction slots; a ps_2_0 shader has 96"},
        {"a loop the preprocessor makes",
         OneStage("fragment", "#define REPEAT for\n" + Counting("    REPEAT (;;) n += 1.0;", "true")),
         "line 6: \"#define\": an effect's code takes no preprocessing"},
        {"a profile of the other stage", OneStage("fragment vs_3_0", Counting("", "true")),
         "line 5: \"vs_3_0\" is not a fragment profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ID3DXEffect* effect = reinterpret_cast<ID3DXEffect*>(1);
        Com<ID3DXBuffer> errors;
        EXPECT_EQ(D3DXCreateEffect(device(), c.text.data(), static_cast<UINT>(c.text.size()), nullptr, nullptr, 0,
                                   nullptr, &effect, errors.out()),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(effect, nullptr);
        ASSERT_NE(errors.get(), nullptr);
        const std::string message = static_cast<const char*>(errors->GetBufferPointer());
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

// The guards count what the profile allows without ending a loop early.
TEST_F(EffectProfileTest, TheLargestLegalLoopsRunEveryIteration) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"255 iterations", OneStage("fragment", Counting(kLoopOf255, "n == 255.0"))},
        {"255 iterations in ps_2_x, counting down",
         OneStage("fragment ps_2_x", Counting("    for (int i = 255; i >= 1; i--) n += 1.0;", "n == 255.0"))},
        {"a nest just within the executed-instruction limit",
         OneStage("fragment",
                  Counting("    for (int i = 0; i < 255; ++i)\n        for (int j = 0; j < 63; ++j) n += 1.0;",
                           "n == 16065.0"))},
        {"loops four deep", OneStage("fragment", Counting("    for (int a = 0; a < 4; ++a)\n"
                                                          "     for (int b = 0; b < 4; ++b)\n"
                                                          "      for (int c = 0; c < 4; ++c)\n"
                                                          "       for (int d = 0; d < 4; ++d) n += 1.0;",
                                                          "n == 256.0"))},
        {"a count from a parameter",
         OneStage("fragment", Counting("    for (int i = 0; i < Loops; ++i) n += 1.0;", "n == 200.0"),
                  "int Loops = 200\n")},
        {"a loop of the vertex stage",
         OneStage("vertex vs_2_0", "void main() {\n    float n = 0.0;\n    for (int i = 0; i < 255; ++i) n += 1.0;\n"
                                   "    gl_Position = vec4(aPosition.xy / 8.0 - 1.0, 0.0, 1.0);\n"
                                   "    texCoord0 = vec4(n == 255.0 ? 1.0 : 0.0, 0.0, 0.0, 1.0);\n}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drawn(c.text), kRed);
    }
}

// Whatever form the loop takes, the run ends with n past what a legal loop
// counts and within the executed-instruction limit.
TEST_F(EffectProfileTest, ALoopOfCountUnknownWhenCompiledEndsAtTheExecutedInstructionLimit) {
    constexpr std::string_view kEnded = "n > 255.0 && n <= 65535.0";
    const struct {
        const char* name;
        std::string loops;
    } cases[] = {
        {"a count from a parameter", "    for (int i = 0; i < Steps; ++i) n += 1.0;"},
        {"while", "    while (n < Far) n += 1.0;"},
        {"do while", "    do { n += 1.0; } while (n < Far);"},
        {"after a case label",
         "    switch (Steps) {\n    case 1000000: for (int i = 0; i < Steps; ++i) n += 1.0;\n    }"},
        {"in a function called in a loop",
         "    for (int i = 0; i < 4; ++i) n += Far > 0.0 ? Endless() : 0.0;"},
    };
    const std::string endless = "float Endless() { float n = 0.0; while (n < Far) n += 1.0; return n; }\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drawn(OneStage("fragment", endless + Counting(c.loops, kEnded))), kRed);
    }
}

}  // namespace
}  // namespace d3d9_test
