// The classes the engine's registries hold, each in its registry. Every
// class registers itself in its own file; this test fails on a misspelt
// name, one registered in the wrong registry and one that is not registered.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "scene/document/reader_registry.h"

namespace {

enum class Registry { Lights, Slides, Descriptions };

const std::map<kv_string, Registry>& KnownClasses() {
    static const std::map<kv_string, Registry> known = [] {
        std::map<kv_string, Registry> names;
        for (const wchar_t* name : {L"KV_2D_Light", L"KV_FlameLight", L"KV_GlassBallLight",
                                    L"KV_MatrixCodeLight", L"FakeUndervater", L"FakeLake2D",
                                    L"KV_WaterRingLight"}) {
            names.emplace(name, Registry::Lights);
        }
        names.emplace(L"KV_SlideContainer", Registry::Slides);
        for (const wchar_t* name : {
                 L"KV_GodRayConstructor", L"KV_SparkleConstructor", L"KV_FlowConstructor",
                 L"KV_FishConstructor", L"KV_GhostConstructor", L"KV_FogConstructor",
                 L"KV_LightingConstructor", L"KV_GrassConstructor", L"KV_RainConstructor",
                 L"KV_StatObjConstructor", L"KV_FlowerConstructor", L"KV_BirdConstructor",
                 L"KV_DischargeConstructor", L"KV_DischargeFXConstructor",
                 L"KV_ButterflyConstructor", L"KV_ClockConstructor", L"KV_Bling",
                 L"KV_CustomAirBrush", L"KV_TwinklingStars", L"KV_BackgroundCopy", L"KV_WavesFX",
                 L"KV_LightFX", L"KV_PatternBrush", L"KV_PatternBrushC", L"KV_WaterFX",
                 L"KV_MoveFX", L"KV_FireFX", L"KV_ExpandFX", L"KV_RadialWaveFX", L"KV_RotationFX",
                 L"KV_WaterfallFX", L"KV_BendFX", L"KV_LightFX_II", L"KV_CloudFX",
                 L"KV_ExplosionConstructor", L"KV_FallingStars", L"KV_FireworkSimple",
                 L"KV_LightningGN", L"KV_Plant", L"KV_RadialRays", L"KV_Smoke",
                 L"KV_StaticAnimation", L"KV_BrownAnimation", L"KV_PathAnimtion",
                 L"KV_StaticTextConstructor", L"KV_ScrollingTextConstructor",
                 L"KV_TextLinkConstructor", L"KV_3D_in_2D_array_Constructor",
                 L"KV_MP3_Constructor", L"KV_WAV_Constructor"}) {
            names.emplace(name, Registry::Descriptions);
        }
        return names;
    }();
    return known;
}

std::string Narrow(const kv_string& name) { return std::string(name.begin(), name.end()); }

TEST(RegisteredClasses, TheListHoldsFiftyEightDistinctNames) {
    EXPECT_EQ(KnownClasses().size(), 58u);
}

// Both ways: no registered name is unknown or in another registry, and no
// known class is missing from its registry.
TEST(RegisteredClasses, TheRegistriesHoldExactlyTheKnownNamesEachInItsOwn) {
    std::map<kv_string, Registry> registered;
    const auto add = [&](const std::vector<kv_string>& names, Registry registry) {
        for (const kv_string& name : names)
            EXPECT_TRUE(registered.emplace(name, registry).second) << "registered in two registries";
    };
    add(GetLightReaderRegistry().Names(), Registry::Lights);
    add(GetSlideReaderRegistry().Names(), Registry::Slides);
    add(GetConstructorReaderRegistry().Names(), Registry::Descriptions);
    std::string differences;
    for (const auto& [name, registry] : KnownClasses()) {
        const auto found = registered.find(name);
        if (found == registered.end())
            differences += " not registered: " + Narrow(name);
        else if (found->second != registry)
            differences += " in the wrong registry: " + Narrow(name);
    }
    for (const auto& entry : registered) {
        if (!KnownClasses().contains(entry.first)) differences += " unknown: " + Narrow(entry.first);
    }
    EXPECT_EQ(differences, "");
}

}  // namespace
