// The harbour at night again: sheet lightning flashing far over the hills
// (lighting flashes) and lanterns flickering along the quay (an air brush
// drawn with an animated picture of its own).
#include <memory>
#include <utility>
#include <vector>

#include "evening_pictures.h"
#include "particles/generators/custom_air_brush.h"
#include "particles/sprites/light_kinds.h"
#include "resources/resource.h"
#include "sample_slides.h"
#include "scene/resources/kv_docresmanager.h"
#include "slide_setup.h"

namespace {

constexpr int kFlickers = 4;

// The flashes keep their kind's wait of one to five seconds between them.
std::unique_ptr<KV_LightingConstructor> Flashes(SampleScene& scene) {
    auto flashes = std::make_unique<KV_LightingConstructor>();
    flashes->image.SetKey(StoreInDocument(scene, L"harbour_flash.dds", sample_evening::LightningFlash()));
    flashes->count.SetValue(3);
    flashes->size.SetValue(150);
    flashes->relative = {0.05f, 0.95f, 0.0f, 0.55f};  // over the hills, not the water
    return flashes;
}

// Points along the quay, in picture pixels, where the water below them
// holds their reflections.
std::unique_ptr<KV_CustomAirBrush> Lanterns(SampleScene& scene) {
    auto lanterns = std::make_unique<KV_CustomAirBrush>();
    lanterns->animationImage.SetKey(StoreFrames(scene, L"harbour_lantern.dds", kFlickers, 0.11f,
                                           [](int frame) { return sample_evening::LanternFrame(frame, kFlickers); }).Key());
    lanterns->animationSpeed.StoreAndNotify(100);  // real time
    lanterns->firstColour.Value() = 0xFFFFFF;
    lanterns->brushSize.Value() = 28;
    for (const auto& [x, y] : {std::pair{175.0f, 350.0f}, {245.0f, 352.0f}, {320.0f, 349.0f}, {395.0f, 352.0f},
                               {470.0f, 350.0f}, {640.0f, 352.0f}, {710.0f, 350.0f}, {780.0f, 352.0f},
                               {990.0f, 351.0f}})
        lanterns->points.emplace_back(x, y, 0.0f);
    return lanterns;
}

}  // namespace

void AddHarbourLightsSlide(SampleScene& scene) {
    KV_SlideContainer& slide = AddPictureSlide(scene, {2, 10, 2}, {false, 100, 50});
    ShowOwnPicture(slide, IDR_PICTURE_NIGHT_HARBOUR);
    slide.drawnDescriptions.push_back(Lanterns(scene));
    slide.drawnDescriptions.push_back(Flashes(scene));
}
