// The mountain lake at sunset: a warm glow swelling over the sky and the
// peaks (a blended colour), snow flurries over the mountains and glints on
// the water (animated patterns, one of each record kind), and the lake's
// surface moving (the bump-mapped water).
#include <algorithm>
#include <memory>
#include <vector>

#include "effects/screenfx/light_fx_ii.h"
#include "effects/screenfx/pattern_brush.h"
#include "effects/screenfx/water_fx.h"
#include "evening_pictures.h"
#include "masks.h"
#include "resources/resource.h"
#include "sample_slides.h"
#include "scene/resources/kv_docresmanager.h"
#include "slide_setup.h"

namespace {

constexpr int kSnowFrames = 16;
constexpr int kGlitterFrames = 6;

// Laid over the sky, pulsing slowly from none to its full strength and back.
std::unique_ptr<KV_LightFX_II> SunsetGlow(SampleScene& scene) {
    auto glow = std::make_unique<KV_LightFX_II>();
    glow->usesBackground.SetValue(1);
    glow->blendColour.SetValue(0x3C78FF);  // orange: red in the lowest byte
    glow->blendStrength.SetValue(55);
    glow->blendMode.SetValue(0);
    glow->pulseMode.SetValue(1);
    StoreMask(scene.manager, glow->maskKey, [](float, float v) { return std::clamp((0.6f - v) * 2.5f, 0.0f, 1.0f); });
    return glow;
}

std::unique_ptr<KV_PatternBrushC> Snow(SampleScene& scene) {
    auto snow = std::make_unique<KV_PatternBrushC>();
    snow->patternLink.SetKey(StoreFrames(scene, L"sunset_snow.dds", kSnowFrames, 0.1f,
                                     [](int frame) { return sample_evening::SnowFrame(frame, kSnowFrames); }).Key());
    snow->patternZoom.SetValue(300);  // a tile 288 pixels wide
    StoreMask(scene.manager, snow->maskKey, [](float, float v) { return std::clamp((0.5f - v) * 5.0f, 0.0f, 1.0f); });
    return snow;
}

// Where the bright sky lies mirrored in the water, right of the middle.
std::unique_ptr<KV_PatternBrush> Glints(SampleScene& scene) {
    auto glints = std::make_unique<KV_PatternBrush>();
    glints->patternLink.SetKey(StoreFrames(scene, L"sunset_glints.dds", kGlitterFrames, 0.15f,
                                         [](int frame) { return sample_evening::GlitterFrame(frame, kGlitterFrames); }).Key());
    glints->patternZoom.SetValue(200);
    StoreMask(scene.manager, glints->maskKey, [](float u, float v) { return SoftEllipse(u, v, 0.74f, 0.8f, 0.2f, 0.14f); });
    return glints;
}

// Below the shore line at 0.58 of the picture's height.
std::unique_ptr<KV_WaterFX> Water(SampleScene& scene) {
    auto water = std::make_unique<KV_WaterFX>();
    water->waterColour.SetValue(0xFFECE0);  // a little blue
    water->bumpStrength.SetValue(60);
    water->shadowStrength.SetValue(30);
    StoreMask(scene.manager, water->maskKey, [](float, float v) { return std::clamp((v - 0.6f) * 30.0f, 0.0f, 1.0f); });
    return water;
}

}  // namespace

// The glow reads the scene the others drew: it comes first in the list,
// which is drawn from the last to the first.
void AddSunsetLakeSlide(SampleScene& scene) {
    KV_SlideContainer& slide = AddPictureSlide(scene, {2, 10, 2}, {false, 100, 50});
    ShowOwnPicture(slide, IDR_PICTURE_MOUNTAIN_LAKE);
    slide.drawnDescriptions.push_back(SunsetGlow(scene));
    slide.drawnDescriptions.push_back(Snow(scene));
    slide.drawnDescriptions.push_back(Glints(scene));
    slide.drawnDescriptions.push_back(Water(scene));
}
