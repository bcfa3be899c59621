// Each whole-scene layer in a show beside a picture slide, in each picture
// position: whatever the layer lays out for its own drawing, the picture
// slide keeps the position the show was given, before the layer's slide
// and after it.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "effects/lights/fake_lake_2d.h"
#include "effects/lights/fake_undervater.h"
#include "effects/lights/flame_light.h"
#include "effects/lights/glass_ball_light.h"
#include "effects/lights/matrix_code_light.h"
#include "effects/lights/water_ring_light.h"
#include "scene/render/current_device.h"
#include "scene/render/light_fixture.h"
#include "scene/render/render_fixture.h"
#include "scene/render/view_context.h"
#include "scene/resources/kv_docresmanager.h"
#include "scene/slideshow/kv_slideshow_light.h"

#include <gtest/gtest.h>

namespace lights_test {
namespace {

// A square picture, its top eighth a band of its own, on a screen twice as
// wide as high: Stretch shows the band and reaches the sides, Fit shows
// the band between borders, Fill reaches the sides and cuts the band off.
constexpr UINT kScreenWidth = 64, kScreenHeight = 32, kSide = 16;
constexpr D3DCOLOR kBody = 0x2288CC, kBand = 0xCC4422;

enum class Seen { Body, Band, Border };

struct Position {
    int mode;
    Seen atLeftEdge;   // (2, 16)
    Seen atTopCentre;  // (32, 1)
};

constexpr Position kPositions[] = {{ViewContext::Stretch, Seen::Body, Seen::Band},
                                   {ViewContext::Fit, Seen::Border, Seen::Band},
                                   {ViewContext::Fill, Seen::Body, Seen::Body}};

struct Layer {
    const char* name;
    std::function<KV_2D_Light*()> make;
};

const Layer kLayers[] = {
    {"GlassBall", [] { return new KV_GlassBallLight; }},
    {"Flame", [] { return new KV_FlameLight; }},
    {"Underwater", [] { return new FakeUndervater; }},
    {"Lake", [] { return new FakeLake2D; }},
    {"GlyphColumns", [] { return new KV_MatrixCodeLight; }},
    {"WaterRings", [] { return new KV_WaterRingLight; }},
};

class LayerBesidePictures : public render_test::RenderTest, public testing::WithParamInterface<Layer> {
protected:
    LayerBesidePictures() : RenderTest(kScreenWidth, kScreenHeight) {}
    void SetUp() override
    {
        RenderTest::SetUp();
        // The layers' own pictures and effects from the common module.
        setenv("SAVER_MODULE_PATH", SAVER_BUILD_DIR, 1);
        g_currentDocResManager = managerHolder.get();
        std::vector<D3DCOLOR> texels(kSide * kSide, 0xFF000000 | kBody);
        std::fill_n(texels.begin(), kSide * kSide / 8, 0xFF000000 | kBand);
        TextureSequence& stored = managerHolder->Tables().sequences[kPicture];
        stored.AppendFrame(MakeTexture(kSide, kSide, texels));
        stored.width = stored.height = kSide;
        stored.aspect = 1.0f;
    }
    void TearDown() override
    {
        EndShow();
        g_currentDocResManager = nullptr;
        managerHolder.reset();
        unsetenv("SAVER_MODULE_PATH");
        RenderTest::TearDown();
    }

    // The picture slide, then the layer's slide with an object that reads
    // the scene; each holds for a second without fading.
    void StartShow(int mode)
    {
        EndShow();
        MakeRenderContextCurrent(&context);
        show = std::make_unique<KV_SlideShow_Light>();
        auto* picture = new KV_2D_Light;
        picture->pictureLink.SetKey(kPicture);
        for (KV_2D_Light* light : {picture, GetParam().make()}) {
            auto* slide = new KV_SlideContainer;
            slide->fadeIn.Value() = slide->fadeOut.Value() = 0;
            slide->hold.Value() = 1;
            slide->light = CountedRef<KV_2D_Light>(light);
            show->slides.emplace_back(slide);
        }
        show->BuildSlides();
        show->slides[1]->drawnObjects.emplace_back(new render_test::SquareObject({0, {}, true, false, false}));
        show->SetPicturePosition(mode);
    }
    void EndShow()
    {
        if (show)
            show->InvalidateDeviceObjects();
        show.reset();
        g_renderTargetSizeStack.clear();
        MakeRenderContextCurrent(nullptr);
        context = ViewContext();
    }
    const KV_SlideContainer* DrawAt(float time)
    {
        EXPECT_EQ(device()->BeginScene(), D3D_OK);
        show->FrameMove(time);
        show->Render(0);
        device()->EndScene();
        return show->CurrentSlide();
    }
    void Expect(Seen seen, UINT x, UINT y)
    {
        const D3DCOLOR pixel = Pixel(x, y);
        if (seen == Seen::Border) {
            EXPECT_NE(pixel, kBody) << x << "," << y;
            EXPECT_NE(pixel, kBand) << x << "," << y;
        } else {
            EXPECT_EQ(pixel, seen == Seen::Body ? kBody : kBand) << x << "," << y;
        }
    }

    const ResourceKey kPicture{L"picture.png", 1};
    // Let go before the device, with the effects and textures it holds.
    std::unique_ptr<KV_DocResManager> managerHolder = std::make_unique<KV_DocResManager>();
    ViewContext context;
    std::unique_ptr<KV_SlideShow_Light> show;
};

struct Step {
    float time;
    bool pictureShown;
    // The layer's render targets let go first, as before a device reset:
    // its readers then get no capture.
    bool targetsGone = false;
};

TEST_P(LayerBesidePictures, ThePictureSlideKeepsTheShowsPosition)
{
    const Step steps[] = {{0.0f, true}, {1.5f, false}, {3.0f, true}, {4.5f, false}, {4.6f, false, true}, {6.0f, true}};
    for (const Position& position : kPositions) {
        SCOPED_TRACE(testing::Message() << "position " << position.mode);
        StartShow(position.mode);
        for (const auto& [time, pictureShown, targetsGone] : steps) {
            if (targetsGone)
                show->InvalidateDeviceObjects();
            ASSERT_EQ(DrawAt(time) == show->slides[0].Get(), pictureShown) << time << " s";
            if (!pictureShown)
                continue;
            SCOPED_TRACE(testing::Message() << time << " s");
            EXPECT_EQ(context.mode, position.mode);
            Expect(position.atLeftEdge, 2, kScreenHeight / 2);
            Expect(position.atTopCentre, kScreenWidth / 2, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerBesidePictures, testing::ValuesIn(kLayers),
                         [](const testing::TestParamInfo<Layer>& info) { return info.param.name; });

} // namespace
} // namespace lights_test
