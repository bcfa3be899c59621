// What a unit's device may draw in a frame: the quads of a draw kept in
// order up to the one that passes the budget, through the geometry's world
// and the current view, and nothing after it until the next frame.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "scene/render/covered_area.h"
#include "scene/render/frame_draw_budget.h"
#include "scene/render/render_fixture.h"
#include "scene/render/view_context.h"

namespace render_test {
namespace {

constexpr double kQuadSetup = 2 * kPrimitiveSetupArea;

// A quad centred at (x, y) in strip order: `top` wide at the top, `bottom`
// at the bottom, `height` high, turned by the angle. A square when both
// widths are the height.
void AddQuad(std::vector<DX_V::PCT>& quads, float x, float y, float top, float bottom, float height, float angle = 0)
{
    const float c = std::cos(angle), s = std::sin(angle), h = height / 2;
    // Bottom-left, top-left, bottom-right, top-right, y down.
    const float corners[4][2] = {{-bottom / 2, h}, {-top / 2, -h}, {bottom / 2, h}, {top / 2, -h}};
    for (const auto& corner : corners)
        quads.push_back({x + c * corner[0] - s * corner[1], y + s * corner[0] + c * corner[1], 0, 0xFFFFFFFF, 0, 0});
}

void AddSquare(std::vector<DX_V::PCT>& quads, float side, float angle = 0) { AddQuad(quads, 100, 100, side, side, side, angle); }

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

class FrameDrawBudgetTest : public RenderTest {
protected:
    FrameDrawBudgetTest() : RenderTest(1024, 768) {}
    void SetUp() override
    {
        RenderTest::SetUp();
        Show(1, 1);
    }
    void TearDown() override
    {
        MakeRenderContextCurrent(nullptr);
        RenderTest::TearDown();
    }
    // A picture shown at `scale` target pixels per picture pixel, the
    // camera zoomed in `zoom` times, and a budget of `limit`.
    void Show(float scale, float zoom, double limit = kFrameDrawArea)
    {
        context = ViewContext();
        context.Layout(static_cast<UINT>(1024 / scale), static_cast<UINT>(768 / scale), 1024, 768, ViewContext::Fit,
                       false);
        context.SetZoomPan(zoom, 0, 0);
        context.drawBudget = FrameDrawBudget(limit);
        MakeRenderContextCurrent(&context);
    }
    // How many of the quads a draw of all of them draws.
    UINT Draw(const std::vector<DX_V::PCT>& quads, const D3DXMATRIX& world = Identity(), double pixelWeight = 1)
    {
        CoveredArea covered;
        covered.MeasureQuads(quads.data(), static_cast<UINT>(quads.size() / 4));
        const UINT primitives =
            PrimitivesWithinBudget(covered, world, static_cast<UINT>(quads.size() / 2), pixelWeight);
        EXPECT_EQ(primitives % 2, 0u);
        return primitives / 2;
    }

    ViewContext context;
};

struct AreaCase {
    const char* name;
    // Quads in this order, each {top width, bottom width, height}.
    std::vector<std::array<float, 3>> quads;
    // The budget in target pixels past the quads' setup.
    double budget;
    float pictureScale, zoom;
    // The world: turned by the angle, then scaled.
    float worldAngle, worldScale;
    UINT expectedQuads;
    double expectedArea;
    // What a pixel costs: more through an effect's pass.
    double pixelWeight = 1;
};

TEST_F(FrameDrawBudgetTest, QuadsAreKeptInOrderUntilOnePassesTheBudget)
{
    const AreaCase cases[] = {
        {"all within", {{10, 10, 10}, {10, 10, 10}, {10, 10, 10}}, 1000, 1, 1, 0, 1, 3, 300},
        {"exactly the budget is kept", {{10, 10, 10}, {30, 30, 30}}, 1000, 1, 1, 0, 1, 2, 1000},
        {"the one passing and every one after are left out", {{10, 10, 10}, {30, 30, 30}, {1, 1, 1}}, 999, 1, 1, 0, 1,
         1, 100},
        {"a first quad past the budget leaves nothing", {{40, 40, 40}, {1, 1, 1}}, 1000, 1, 1, 0, 1, 0, 0},
        // Lightning strips and caps: half again as wide at the bottom.
        {"a trapezoid covers its own area", {{10, 30, 10}, {10, 30, 10}}, 399, 1, 1, 0, 1, 1, 200},
        {"a picture shown twice its size covers four times its area", {{10, 10, 10}, {10, 10, 10}}, 500, 2, 1, 0, 1,
         1, 400},
        {"a picture shown at half its size a quarter", {{10, 10, 10}, {10, 10, 10}}, 50.01, 0.5f, 1, 0, 1, 2, 50},
        {"the camera's zoom scales it", {{10, 10, 10}, {10, 10, 10}}, 1000, 1, 3, 0, 1, 1, 900},
        {"the geometry's world scales it too", {{10, 10, 10}, {10, 10, 10}}, 1000, 1, 1, 0, 3, 1, 900},
        {"a turned world under a zoomed view of a small picture", {{10, 10, 10}, {10, 10, 10}}, 7199, 2, 1.5f, 0.7f,
         2, 1, 3600},
        {"an effect's pass costs more a pixel", {{10, 10, 10}, {10, 10, 10}}, 799, 1, 1, 0, 1, 1, 400,
         kProgramPixelWeight},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.pictureScale, c.zoom, c.budget + c.expectedQuads * kQuadSetup);
        std::vector<DX_V::PCT> quads;
        for (const auto& [top, bottom, height] : c.quads)
            AddQuad(quads, 100, 100, top, bottom, height);
        D3DXMATRIX turn, scale;
        D3DXMatrixRotationZ(&turn, c.worldAngle);
        D3DXMatrixScaling(&scale, c.worldScale, c.worldScale, 1);
        EXPECT_EQ(Draw(quads, turn * scale, c.pixelWeight), c.expectedQuads);
        EXPECT_NEAR(context.drawBudget.Spent(), c.expectedArea + c.expectedQuads * kQuadSetup, 1e-3);
    }
}

TEST_F(FrameDrawBudgetTest, ATurnedQuadCountsItsOwnAreaAndOneNotFiniteStopsTheRest)
{
    std::vector<DX_V::PCT> quads;
    AddSquare(quads, 10, 0.7f);
    AddSquare(quads, 10);
    EXPECT_EQ(Draw(quads), 2u);
    EXPECT_NEAR(context.drawBudget.Spent(), 200 + 2 * kQuadSetup, 1e-3);
    for (float corner : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        context.drawBudget.StartFrame();
        quads[4].x = corner;
        EXPECT_EQ(Draw(quads), 1u);
        EXPECT_NEAR(context.drawBudget.Spent(), 100 + kQuadSetup, 1e-3);
    }
}

// Once a draw passes the budget the frame draws nothing more, however
// little it asks, until the unit's next frame; a mesh is drawn whole or
// not at all; geometry nobody measured counts as covering the target.
TEST_F(FrameDrawBudgetTest, AfterTheDrawThatPassesTheBudgetTheFrameDrawsNothingMore)
{
    constexpr double kTarget = 1024.0 * 768.0;
    Show(1, 1, 2.5 * kTarget);
    CoveredArea screen;
    std::vector<DX_V::PCT> small;
    AddSquare(small, 1);
    CoveredArea mesh;
    mesh.MeasureWhole(0.5 * kTarget, 100);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        context.drawBudget.StartFrame();
        EXPECT_EQ(PrimitivesWithinBudget(screen, Identity(), 2), 2u);
        EXPECT_EQ(PrimitivesWithinBudget(mesh, Identity(), 100), 100u);
        EXPECT_EQ(PrimitivesWithinBudget(screen, Identity(), 2), 0u);
        EXPECT_EQ(Draw(small), 0u);
        EXPECT_EQ(PrimitivesWithinBudget(mesh, Identity(), 100), 0u);
        EXPECT_NEAR(context.drawBudget.Spent(), 1.5 * kTarget + 102 * kPrimitiveSetupArea, 1);
    }
}

// Without a unit's view there is no budget to hold a draw to.
TEST_F(FrameDrawBudgetTest, WithoutAViewEveryPrimitiveIsDrawn)
{
    MakeRenderContextCurrent(nullptr);
    std::vector<DX_V::PCT> quads;
    AddSquare(quads, 1e6f);
    EXPECT_EQ(Draw(quads), 1u);
}

}  // namespace
}  // namespace render_test
