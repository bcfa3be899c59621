// Dawn over the hills: birds crossing the sky with a song now and then (an
// MP3 sound object), seeds drifting on the breeze, and wisps of mist that
// drift over the valleys, fade and gather again elsewhere.
#include <memory>
#include <vector>

#include "evening_pictures.h"
#include "particles/sprites/fish_kinds.h"
#include "particles/sprites/flow.h"
#include "sample_music.h"
#include "sample_slides.h"
#include "scene/resources/kv_docresmanager.h"
#include "slide_setup.h"
#include "sound/kv_mp3_constructor.h"

namespace {

constexpr int kWingBeats = 4;

std::unique_ptr<KV_BirdConstructor> Birds(SampleScene& scene) {
    auto birds = std::make_unique<KV_BirdConstructor>();
    birds->image.SetKey(StoreFrames(scene, L"dawn_bird.dds", kWingBeats, 0.08f, [](int frame) {
                            return sample_evening::BirdFrame(frame, kWingBeats);
                        }).Key());
    birds->imageKind = 1;
    birds->count.SetValue(5);
    birds->size.SetValue(56);
    birds->relative = {0.0f, 1.0f, 0.1f, 0.42f};  // the sky above the far hills
    birds->maxSpeedY = 12.0f;
    return birds;
}

// Leaving at any edge, a seed comes in at the opposite one and fades in.
std::unique_ptr<KV_FlowConstructor> Seeds(SampleScene& scene) {
    auto seeds = std::make_unique<KV_FlowConstructor>();
    seeds->image.SetKey(StoreInDocument(scene, L"dawn_seed.dds", sample_evening::SeedTuft()));
    seeds->count.SetValue(24);
    seeds->size.SetValue(22);
    seeds->relative = {0.0f, 1.0f, 0.25f, 0.9f};
    seeds->speed = 35.0f;
    seeds->angle.SetValue(12);  // to the right, rising a little
    seeds->wobbleAmplitude.SetValue(6);
    seeds->wobbleRate.SetValue(8);
    for (KV_BoundControl& rule : seeds->rules) rule.fadeIn.SetValue(800);
    return seeds;
}

// Each showing lasts four seconds between fades of one and a half: the
// wisps that fade out come back at new places.
std::unique_ptr<KV_GhostConstructor> Mist(SampleScene& scene) {
    auto mist = std::make_unique<KV_GhostConstructor>();
    mist->image.SetKey(StoreInDocument(scene, L"dawn_mist.dds", sample_evening::MistWisp()));
    mist->count.SetValue(6);
    mist->size.SetValue(280);
    mist->relative = {0.0f, 1.0f, 0.62f, 0.95f};
    mist->maxSpeedX = 18.0f;
    mist->maxSpeedY = 4.0f;
    Cycle(mist->TimeLine(), 150, 400, 150, 50, 150);
    return mist;
}

// Sung once whenever it is shown, then quiet for two to five seconds.
std::unique_ptr<KV_MP3_Constructor> Song(SampleScene& scene) {
    const std::vector<BYTE>& bytes = scene.sounds.birdsong;
    auto song = std::make_unique<KV_MP3_Constructor>();
    song->file.Assign(L"C:\\Sample Sounds\\birdsong.mp3", static_cast<DWORD>(bytes.size()), bytes.data());
    PlayNowAndThen(*song, 75, 60, 200, 500);
    return song;
}

}  // namespace

// The hills at dawn are the default picture of the common module.
void AddDawnSlide(SampleScene& scene) {
    KV_SlideContainer& slide = AddPictureSlide(scene, {2, 10, 2}, {true, 115, 30});
    slide.drawnDescriptions.push_back(Birds(scene));
    slide.drawnDescriptions.push_back(Seeds(scene));
    slide.drawnDescriptions.push_back(Mist(scene));
    slide.startedDescriptions.push_back(Song(scene));
}
