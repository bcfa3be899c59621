// Every slide of the sample scene as the program carries it, played alone
// on a small back buffer: each object it draws shows somewhere on screen,
// and the slide survives a device reset in the middle of it; then the whole
// show, each slide entered from the one before. All walk whatever slides
// and objects the document holds, so a slide added to the sample is
// checked as it is added.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "particles/generators/particles_obj.h"
#include "particles/generators/tex_particle_generator.h"
#include "particles/sprites/sprite_array_obj.h"
#include "platform/d3d9/d3d9_machine.h"
#include "platform/sim_clock.h"
#include "platform/sim_d3d_draws.h"
#include "scene/light/kv_2d_light.h"
#include "scene/document/scene_document.h"
#include "scene/model/crt_random.h"
#include "scene/render/current_device.h"
#include "scene/render/frame_draw_budget.h"
#include "scene/render/render_target_pair.h"
#include "scene/render/view_context.h"
#include "scene/slideshow/kv_slideshow_light.h"

namespace {

constexpr UINT kWidth = 256, kHeight = 144;
constexpr UINT kScreenWidth = 1920, kScreenHeight = 1080;
constexpr float kFrameStep = 0.2f;
constexpr int kMaxFrames = 60;
// A channel that moves by this much is a change a viewer sees.
constexpr int kVisibleStep = 12;

using Frame = std::vector<D3DCOLOR>;

// The share of the pixels whose colour changes visibly.
double ChangedShare(const Frame& a, const Frame& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int x = static_cast<int>((a[i] >> shift) & 0xFF), y = static_cast<int>((b[i] >> shift) & 0xFF);
            if (std::abs(x - y) >= kVisibleStep) {
                ++changed;
                break;
            }
        }
    }
    return a.empty() ? 0.0 : static_cast<double>(changed) / static_cast<double>(a.size());
}

std::string Describe(std::size_t slide, const KV_ABObj* object) {
    std::string text = "slide " + std::to_string(slide + 1);
    if (object) text += std::string(", ") + typeid(object->Description()).name();
    return text;
}

class SampleSlides : public d3d9_test::D3D9Test {
protected:
    explicit SampleSlides(UINT width = kWidth, UINT height = kHeight) : width_(width), height_(height) {}

    void SetUp() override {
        D3D9Test::SetUp();
        presentation_ = Windowed(MakeWindow({0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)}));
        *device_.out() = CreateDevice(0, presentation_);
        ASSERT_NE(device_.get(), nullptr);
        g_currentDevice = device_.get();
        MakeRenderContextCurrent(&context_);
        // common_res.res as the build lays it beside saver.
        setenv("SAVER_MODULE_PATH", SAVER_BUILD_DIR, 1);
    }
    void TearDown() override {
        Unload();
        MakeRenderContextCurrent(nullptr);
        g_currentDevice = nullptr;
        unsetenv("SAVER_MODULE_PATH");
        device_.Reset();
        D3D9Test::TearDown();
    }

    std::size_t SlideCount() {
        Unload();
        document_ = LoadSceneDocument();
        return document_.root ? document_.root->slides.size() : 0;
    }

    // A fresh copy of the document, built and in Fill as the host starts
    // it; with an index, its show holds that one slide only: no fade,
    // nothing of the other slides.
    KV_SlideShow_Light& Start(std::optional<std::size_t> only = std::nullopt) {
        Unload();
        document_ = LoadSceneDocument();
        KV_SlideShow_Light& show = *document_.root;
        if (only) {
            const CountedRef<KV_SlideContainer> slide = show.slides.at(*only);
            show.slides = {slide};
        }
        // What scatters itself when it is made does it alike in every play.
        kv_srand(1);
        show.BuildSlides();
        show.SetPicturePosition(ViewContext::Fill);
        return show;
    }
    KV_SlideContainer& Play(std::size_t index) { return *Start(index).slides.front(); }

    // Every frame starts the scene's random numbers over, so that drawing a
    // frame twice, or without one object, draws everything else alike.
    void Advance(int frame) {
        kv_srand(static_cast<unsigned>(frame) + 1);
        document_.root->FrameMove(static_cast<float>(frame) * kFrameStep);
    }

    // The frame as the show draws it, with or without one drawn object.
    Frame Draw(KV_SlideContainer& slide, std::optional<std::size_t> hidden = std::nullopt) {
        std::vector<CountedRef<KV_ABObj>> all = slide.drawnObjects;
        if (hidden) slide.drawnObjects.erase(slide.drawnObjects.begin() + static_cast<std::ptrdiff_t>(*hidden));
        kv_srand(7);
        context_.drawBudget.StartFrame();
        EXPECT_EQ(device_->BeginScene(), D3D_OK);
        document_.root->Render(0);
        device_->EndScene();
        slide.drawnObjects = all;
        UINT w = 0, h = 0;
        return d3d9_test::ReadBackBuffer(device_.get(), w, h);
    }

    static int FrameCount(const KV_SlideContainer& slide) {
        const unsigned seconds = slide.fadeIn.Value() + slide.hold.Value() + slide.fadeOut.Value();
        return std::min(kMaxFrames, static_cast<int>(static_cast<float>(seconds) / kFrameStep) + 1);
    }

    // Which drawn objects change the frame in at least one of these frames;
    // each frame is also drawn twice, which must give the same pixels.
    std::vector<bool> ObjectsShown(std::size_t index, KV_SlideContainer& slide, int first, int frames) {
        std::vector<bool> shown(slide.drawnObjects.size(), false);
        for (int frame = first; frame < first + frames && std::count(shown.begin(), shown.end(), false) > 0; ++frame) {
            Advance(frame);
            const Frame whole = Draw(slide);
            EXPECT_EQ(ChangedShare(whole, Draw(slide)), 0.0) << Describe(index, nullptr) << ": drawn twice, frame " << frame;
            for (std::size_t object = 0; object < shown.size(); ++object) {
                if (!shown[object]) shown[object] = ChangedShare(whole, Draw(slide, object)) > 0;
            }
        }
        return shown;
    }

    // As the host resets a device: the scene's device objects released,
    // the device reset, the current slide's restored at once.
    HRESULT ResetDevice() {
        document_.root->InvalidateDeviceObjects();
        D3DPRESENT_PARAMETERS parameters = presentation_;
        const HRESULT result = device_->Reset(&parameters);
        document_.root->RestoreDeviceObjects();
        return result;
    }

    // The pair filled with an opaque colour no object draws, its other
    // texture made current: what another object might have left in it.
    void Soil(RenderTargetPair& pair) {
        d3d9_test::Com<IDirect3DSurface9> back;
        ASSERT_EQ(device_->GetRenderTarget(0, back.out()), D3D_OK);
        for (TextureHolder& texture : pair.textures) {
            d3d9_test::Com<IDirect3DSurface9> level;
            ASSERT_EQ(texture->GetSurfaceLevel(0, level.out()), D3D_OK);
            device_->SetRenderTarget(0, level.get());
            device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF10E040, 1.0f, 0);
        }
        device_->SetRenderTarget(0, back.get());
        pair.index = 1 - pair.index;
        pair.current = pair.textures[pair.index];
    }

    SceneDocument document_;

private:
    template <typename Interface>
    using Com = d3d9_test::Com<Interface>;

    void Unload() {
        document_.root.reset();
        document_.manager.reset();
        g_currentDocResManager = nullptr;
    }

    UINT width_, height_;
    D3DPRESENT_PARAMETERS presentation_{};
    Com<IDirect3DDevice9> device_;

protected:
    ViewContext context_;
};

// A screen of 1920 x 1080, as a unit's budget is set for.
class SampleSlidesOnAScreen : public SampleSlides {
protected:
    SampleSlidesOnAScreen() : SampleSlides(kScreenWidth, kScreenHeight) {}
};

// An object counts as shown once one frame with it differs from the same
// frame without it; frames run through the slide's time, at most sixty.
TEST_F(SampleSlides, EveryObjectOfEverySlideChangesPixelsOnScreen) {
    const std::size_t slides = SlideCount();
    ASSERT_GT(slides, 0u);
    for (std::size_t index = 0; index < slides; ++index) {
        KV_SlideContainer& slide = Play(index);
        const std::vector<bool> shown = ObjectsShown(index, slide, 0, FrameCount(slide));
        for (std::size_t object = 0; object < shown.size(); ++object)
            EXPECT_TRUE(shown[object]) << Describe(index, slide.drawnObjects[object].Get()) << " never shows";
    }
}

// A reset half-way through a slide: the device takes it, the next frame
// is the one that the same frames with a restore alone give (a layer may
// start its simulation again when it is restored; the clock follows the
// real time), and every object shows again.
TEST_F(SampleSlides, EverySlideComesBackAfterADeviceResetMidSlide) {
    const std::size_t slides = SlideCount();
    ASSERT_GT(slides, 0u);
    for (std::size_t index = 0; index < slides; ++index) {
        const auto play = [&](bool reset) -> KV_SlideContainer& {
            KV_SlideContainer& slide = Play(index);
            for (int frame = 0; frame <= FrameCount(slide) / 2; ++frame) {
                Advance(frame);
                Draw(slide);
            }
            if (reset)
                EXPECT_EQ(ResetDevice(), D3D_OK) << Describe(index, nullptr);
            else
                document_.root->RestoreDeviceObjects();
            Advance(FrameCount(slide) / 2 + 1);
            return slide;
        };
        const Frame restored = Draw(play(false));
        KV_SlideContainer& slide = play(true);
        EXPECT_LE(ChangedShare(restored, Draw(slide)), 0.01) << Describe(index, nullptr) << " differs after the reset";
        const int next = FrameCount(slide) / 2 + 2;
        const std::vector<bool> shown = ObjectsShown(index, slide, next, FrameCount(slide) - next);
        for (std::size_t object = 0; object < shown.size(); ++object)
            EXPECT_TRUE(shown[object]) << Describe(index, slide.drawnObjects[object].Get()) << " is gone after the reset";
    }
}

// The pairs that the slide's particle generators draw their masks into.
std::vector<RenderTargetPair*> MaskTargets(const KV_SlideContainer& slide) {
    std::vector<RenderTargetPair*> targets;
    for (const CountedRef<KV_ABObj>& object : slide.drawnObjects) {
        auto* particles = dynamic_cast<KV_ParticlesObj*>(object.Get());
        const auto* textured = particles ? dynamic_cast<const KV_TexParticleGenerator*>(&particles->Generator()) : nullptr;
        if (textured && textured->Target() &&
            std::find(targets.begin(), targets.end(), textured->Target()) == targets.end())
            targets.push_back(textured->Target());
    }
    return targets;
}

// The generators draw their masks into pairs they share with every other
// such object: a frame of any generator slide must not depend on what
// another object, or the last frame, left in a pair. Drawn once as it comes
// and once over pairs soiled first, every frame is the same to the pixel.
TEST_F(SampleSlides, EveryGeneratorSlideDrawsAlikeWhateverItsMaskPairsHeld) {
    const std::size_t slides = SlideCount();
    std::size_t generatorSlides = 0;
    for (std::size_t index = 0; index < slides; ++index) {
        KV_SlideContainer& slide = Play(index);
        const std::vector<RenderTargetPair*> targets = MaskTargets(slide);
        if (targets.empty()) continue;
        ++generatorSlides;
        for (int frame = 0; frame < FrameCount(slide); frame += 6) {
            Advance(frame);
            const Frame asItComes = Draw(slide);
            for (RenderTargetPair* target : targets) Soil(*target);
            EXPECT_TRUE(Draw(slide) == asItComes) << Describe(index, nullptr) << ", frame " << frame;
        }
    }
    EXPECT_GT(generatorSlides, 0u);
}

// The slides whose layer holds render targets.
std::size_t SlidesHoldingTargets(const KV_SlideShow_Light& show) {
    return static_cast<std::size_t>(
        std::count_if(show.slides.begin(), show.slides.end(), [](const CountedRef<KV_SlideContainer>& slide) {
            return slide->GetLight()->SceneTargets().Current() != nullptr;
        }));
}

// The whole show as the host plays it, one pass and back to the first
// slide: each slide, entered through the fade from the one before, is the
// only one that holds render targets, and every object it draws shows in
// the first half of its hold and again after a device reset half-way.
TEST_F(SampleSlides, AWholePassHoldsOneSlidesTargetsAndEverySlideShowsAfterItsChangeAndAReset) {
    KV_SlideShow_Light& show = Start();
    const std::size_t slides = show.slides.size();
    ASSERT_GT(slides, 1u);
    int frame = 0;
    Advance(frame);
    for (std::size_t index = 0; index <= slides; ++index) {
        KV_SlideContainer& slide = *show.CurrentSlide();
        ASSERT_EQ(&slide, show.slides[index % slides].Get()) << "frame " << frame;
        EXPECT_EQ(SlidesHoldingTargets(show), 1u) << Describe(index % slides, nullptr) << " entered";
        if (index == slides) break;
        // The first slide is fully shown at once, the others once faded in.
        const int shownFrom = frame + (index == 0 ? 0 : static_cast<int>(slide.fadeIn.Value() / kFrameStep) + 1);
        const int half = static_cast<int>(slide.hold.Value() / kFrameStep) / 2;
        for (const bool reset : {false, true}) {
            if (reset) {
                EXPECT_EQ(ResetDevice(), D3D_OK) << Describe(index, nullptr);
            }
            const std::vector<bool> shown = ObjectsShown(index, slide, shownFrom + (reset ? half : 0), half);
            for (std::size_t object = 0; object < shown.size(); ++object)
                EXPECT_TRUE(shown[object]) << Describe(index, slide.drawnObjects[object].Get())
                                           << (reset ? " is gone after the reset" : " never shows after the change");
        }
        // The change comes at the end of the fade-out; a show that never
        // changes fails rather than waits.
        const int lastFrame =
            shownFrom + static_cast<int>(static_cast<float>(slide.hold.Value() + slide.fadeOut.Value()) / kFrameStep) + 2;
        for (frame = shownFrom + 2 * half; show.CurrentSlide() == &slide && frame < lastFrame;) Advance(++frame);
        ASSERT_NE(show.CurrentSlide(), &slide) << Describe(index, nullptr) << " never ends";
    }
}

// Every draw an object asks of the layer, with the primitives the device
// drew of it, every pass together, in order.
class LoggingLight : public KV_2D_Light {
public:
    struct Call {
        const char* draw;
        UINT primitives;
        bool operator==(const Call& other) const = default;
    };

    void DrawIndexedPT(const KV_IndexedMesh& mesh, ID3DXEffect* effect) override {
        Log("indexed PT", [&] { KV_2D_Light::DrawIndexedPT(mesh, effect); });
    }
    void DrawTex2(const KV_SimpleMesh& mesh, ID3DXEffect* effect) override {
        Log("two coordinates", [&] { KV_2D_Light::DrawTex2(mesh, effect); });
    }
    void DrawPT(const KV_SimpleMesh& mesh, ID3DXEffect* effect) override {
        Log("PT", [&] { KV_2D_Light::DrawPT(mesh, effect); });
    }
    void DrawSprites(const KV_IndexedMesh& mesh, ID3DXEffect* effect, UINT primitiveCount) override {
        Log("particles", [&] { KV_2D_Light::DrawSprites(mesh, effect, primitiveCount); });
    }
    void DrawIndexedPCT(const KV_IndexedMesh& mesh, ID3DXEffect* effect) override {
        Log("effect sprites", [&] { KV_2D_Light::DrawIndexedPCT(mesh, effect); });
    }
    void DrawMeshParts(const MeshNode& node) override {
        Log("mesh", [&] { KV_2D_Light::DrawMeshParts(node); });
    }
    void DrawMeshTwoTextures(const KV_SpriteArrayObj& sprites) override {
        Log("sprites", [&] { KV_2D_Light::DrawMeshTwoTextures(sprites); });
    }
    void DrawMeshPartsTwoPass(const MeshNode& node) override {
        Log("mesh copies", [&] { KV_2D_Light::DrawMeshPartsTwoPass(node); });
    }
    void DrawTexturedQuad(TexturedIndexedQuad& quad) override {
        Log("textured quad", [&] { KV_2D_Light::DrawTexturedQuad(quad); });
    }

    std::vector<Call> calls;

private:
    template <class Draw>
    void Log(const char* draw, Draw drawn) {
        platform::sim::RecordDraws(true);
        platform::sim::TakeDraws();
        drawn();
        UINT primitives = 0;
        for (const platform::sim::DrawRecord& record : platform::sim::TakeDraws()) primitives += record.primitiveCount;
        platform::sim::RecordDraws(false);
        calls.push_back({draw, primitives});
    }
};

// A slide of the sample's sprites, meshes, garden generators, effect
// sprites and texts, and masked effects together over the lake, drawn by a
// layer that logs the objects' draws: with a budget smaller than the frame
// takes, the frame draws every draw whole in order up to the one that
// passes it, that one cut, and nothing after it; a larger budget draws a
// longer part of the same frame.
TEST_F(SampleSlides, AFrameOfEveryKindDrawsInOrderUpToTheBudget) {
    const platform::sim::FixedWallClock wallClock(1'700'000'000);
    constexpr std::size_t kLake = 1, kObjects = 13, kGarden = 15, kEffectSprites = 17, kMountainWaters = 18;
    constexpr int kFrame = 10;
    // The frame at kFrame of the slide, the frames before it drawn alike.
    const auto play = [&](double budget) {
        KV_SlideShow_Light& show = Start(kLake);
        SceneDocument whole = LoadSceneDocument();
        KV_SlideContainer& slide = *show.slides.front();
        for (std::size_t other : {kObjects, kGarden, kEffectSprites, kMountainWaters}) {
            for (auto& description : whole.root->slides.at(other)->drawnDescriptions)
                slide.drawnDescriptions.push_back(std::move(description));
        }
        auto* light = new LoggingLight;
        light->pictureLink.SetKey(slide.light->pictureLink.Key());
        slide.light = CountedRef<KV_2D_Light>(light);
        kv_srand(1);
        show.BuildSlides();
        show.SetPicturePosition(ViewContext::Fill);
        for (int frame = 0; frame < kFrame; ++frame) {
            Advance(frame);
            Draw(slide);
        }
        Advance(kFrame);
        light->calls.clear();
        context_.drawBudget = FrameDrawBudget(budget);
        Draw(slide);
        return std::pair{light->calls, context_.drawBudget.Spent()};
    };
    const auto [whole, spent] = play(std::numeric_limits<double>::infinity());
    std::set<std::string> kinds;
    for (const LoggingLight::Call& call : whole) kinds.insert(call.draw);
    EXPECT_GE(kinds.size(), 5u);
    UINT previouslyDrawn = 0;
    for (const double share : {0.05, 0.2, 0.4, 0.6, 0.8, 0.95, 1.0}) {
        SCOPED_TRACE(share);
        const auto [calls, budgetSpent] = play(share * spent);
        ASSERT_EQ(calls.size(), whole.size());
        EXPECT_LE(budgetSpent, share * spent);
        std::size_t cut = 0;
        while (cut < calls.size() && calls[cut] == whole[cut]) ++cut;
        if (share == 1.0) {
            EXPECT_EQ(cut, calls.size());
            continue;
        }
        ASSERT_LT(cut, calls.size());
        EXPECT_LT(calls[cut].primitives, whole[cut].primitives) << calls[cut].draw;
        for (std::size_t after = cut + 1; after < calls.size(); ++after)
            EXPECT_EQ(calls[after].primitives, 0u) << calls[after].draw << " " << after << " after the cut at " << cut;
        UINT drawn = 0;
        for (const LoggingLight::Call& call : calls) drawn += call.primitives;
        EXPECT_GE(drawn, previouslyDrawn);
        previouslyDrawn = drawn;
    }
}

// What a frame of the sample draws on a screen lies far below a unit's
// budget, a tenth of it at most, so that the budget changes no slide: the
// frames drawn a third and two thirds into each slide draw the same pixels
// without it. The clock's hands stand still, so that a slide plays alike
// twice.
TEST_F(SampleSlidesOnAScreen, EverySlideDrawsFarBelowTheBudgetAndTheSameWithoutIt) {
    const platform::sim::FixedWallClock wallClock(1'700'000'000);
    const std::size_t slides = SlideCount();
    ASSERT_GT(slides, 0u);
    double heaviest = 0;
    std::size_t heaviestSlide = 0;
    for (std::size_t index = 0; index < slides; ++index) {
        // The slide played twice alike, drawing the same frames, with the
        // budget and without.
        std::vector<Frame> budgeted;
        for (const double budget : {kFrameDrawArea, std::numeric_limits<double>::infinity()}) {
            KV_SlideContainer& slide = Play(index);
            // A third and two thirds into the slide's time.
            const int frames = FrameCount(slide), first = frames / 3, second = 2 * frames / 3;
            for (int frame = 0; frame <= second; ++frame) {
                Advance(frame);
                if (frame != first && frame != second) continue;
                context_.drawBudget = FrameDrawBudget(budget);
                const Frame drawn = Draw(slide);
                if (std::isinf(budget)) {
                    EXPECT_TRUE(drawn == budgeted[frame == first ? 0 : 1])
                        << Describe(index, nullptr) << ", frame " << frame;
                    continue;
                }
                budgeted.push_back(drawn);
                const double spent = context_.drawBudget.Spent();
                EXPECT_LE(spent, kFrameDrawArea / 10) << Describe(index, nullptr) << ", frame " << frame;
                if (spent > heaviest) {
                    heaviest = spent;
                    heaviestSlide = index;
                }
            }
        }
    }
    std::printf("the heaviest sample frame (%s) takes %.0f of the budget's %.0f\n",
                Describe(heaviestSlide, nullptr).c_str(), heaviest, kFrameDrawArea);
}

}  // namespace
