#include "slide_setup.h"

#include "scene/resources/kv_docresmanager.h"
#include "scene/slideshow/kv_slideshow_light.h"
#include "sound/kv_sound_ctrl.h"

KV_SlideContainer& AddSlide(SampleScene& scene, const SlideTiming& timing, const CameraSetup& camera,
                            std::unique_ptr<KV_2D_Light> layer) {
    auto* slide = new KV_SlideContainer;
    scene.show.slides.emplace_back(slide);
    slide->fadeIn.SetValue(timing.fadeIn);
    slide->hold.SetValue(timing.hold);
    slide->fadeOut.SetValue(timing.fadeOut);
    KVM_Camera& view = layer->camera;
    view.enable.SetValue(camera.wanders ? 1 : 0);
    view.zoom.SetValue(camera.zoom);
    view.speed.SetValue(camera.speed);
    slide->light = CountedRef<KV_2D_Light>(layer.release());
    return *slide;
}

KV_SlideContainer& AddPictureSlide(SampleScene& scene, const SlideTiming& timing, const CameraSetup& camera) {
    return AddSlide(scene, timing, camera, std::make_unique<KV_2D_Light>());
}

void Cycle(KV_TimeLineControl& timeLine, unsigned int fadeIn, unsigned int shown, unsigned int fadeOut,
           unsigned int hiddenFrom, unsigned int hiddenTo) {
    timeLine.mode.SetValue(KV_TimeLineControl::kModeCycle);
    timeLine.fadeIn.StoreAndNotify(fadeIn);
    timeLine.fadeOut.StoreAndNotify(fadeOut);
    timeLine.visibleRange.minimum.SetValue(shown);
    timeLine.visibleRange.maximum.SetValue(shown);
    timeLine.invisibleRange.minimum.SetValue(hiddenFrom);
    timeLine.invisibleRange.maximum.SetValue(hiddenTo);
}

void PlayNowAndThen(KV_Sound_Ctrl& sound, unsigned int volume, unsigned int balance, unsigned int quietFrom,
                    unsigned int quietTo) {
    sound.volume.SetValue(volume);
    sound.balance.SetValue(balance);
    KV_TimeLineControl& timeLine = sound.TimeLine();
    timeLine.mode.SetValue(KV_TimeLineControl::kModeCycle);
    timeLine.invisibleRange.minimum.SetValue(quietFrom);
    timeLine.invisibleRange.maximum.SetValue(quietTo);
}

void ShowOwnPicture(KV_SlideContainer& slide, int id) {
    // An empty module name stands for the program itself.
    slide.light->pictureLink.SetKey(KV_FileLink3::FromResource(id, L"").Key());
}

ResourceKey StoreInDocument(SampleScene& scene, const kv_string& name, const std::vector<BYTE>& bytes) {
    ResourceEntry entry;
    entry.Assign(name, static_cast<DWORD>(bytes.size()), bytes.data());
    const KV_FileLink3 link = KV_FileLink3::FromEntry(entry);
    scene.manager.Tables().entries[link.Key()].push_back(entry);
    return link.Key();
}

KV_ImageFileLink StoreFrames(SampleScene& scene, const wchar_t* name, int frames, float seconds,
                             const std::function<std::vector<BYTE>(int frame)>& paint) {
    std::vector<ResourceEntry> entries(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame) {
        const std::vector<BYTE> bytes = paint(frame);
        entries[static_cast<size_t>(frame)].Assign(name, static_cast<DWORD>(bytes.size()), bytes.data());
    }
    return scene.manager.BuildImageLinkFromList(entries, std::vector<float>(static_cast<size_t>(frames), seconds));
}
