// Building blocks of the sample's slides.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "scene/slideshow/kv_slide_container.h"
#include "sample_slides.h"

class KV_Sound_Ctrl;

// Whole seconds.
struct SlideTiming {
    unsigned fadeIn;
    unsigned hold;
    unsigned fadeOut;
};

// The wandering camera; zoom in hundredths (100: the whole picture).
struct CameraSetup {
    bool wanders;
    unsigned zoom;
    unsigned speed;  // 50: one phase unit per second
};

// A new slide at the end of the show with the given background layer,
// its camera set up; objects go into the slide's description lists.
KV_SlideContainer& AddSlide(SampleScene& scene, const SlideTiming& timing, const CameraSetup& camera,
                            std::unique_ptr<KV_2D_Light> layer);
// The same with a plain picture layer, which names the default picture
// until it is given another.
KV_SlideContainer& AddPictureSlide(SampleScene& scene, const SlideTiming& timing, const CameraSetup& camera);
// The time line in cycles, in hundredths of a second: faded in, shown,
// faded out, then hidden for a random while.
void Cycle(KV_TimeLineControl& timeLine, unsigned int fadeIn, unsigned int shown, unsigned int fadeOut,
           unsigned int hiddenFrom, unsigned int hiddenTo);
// A sound played once whenever it is shown, at the given volume and balance
// (0 to 100), then quiet for a random while (hundredths of a second).
void PlayNowAndThen(KV_Sound_Ctrl& sound, unsigned int volume, unsigned int balance, unsigned int quietFrom,
                    unsigned int quietTo);
// Resource "DDS" id of the program's own module.
void ShowOwnPicture(KV_SlideContainer& slide, int id);
// The key of bytes that the document stores: writing an object whose link
// has this key stores them.
ResourceKey StoreInDocument(SampleScene& scene, const kv_string& name, const std::vector<BYTE>& bytes);
// An animated picture stored in the document: one picture a frame, each
// shown for the given seconds.
KV_ImageFileLink StoreFrames(SampleScene& scene, const wchar_t* name, int frames, float seconds,
                             const std::function<std::vector<BYTE>(int frame)>& paint);
