// What one object may draw in a frame: how many of its quads fit within an
// area of target pixels, through the current view and the geometry's world.
#include <cmath>
#include <limits>
#include <vector>

#include "scene/render/quad_area_bound.h"
#include "scene/render/render_fixture.h"
#include "scene/render/view_context.h"

namespace render_test {
namespace {

// A square of side s centred at (x, y), turned by the angle, in strip order.
void AddSquare(std::vector<DX_V::PCT>& quads, float x, float y, float s, float angle = 0)
{
    const float c = std::cos(angle) * s / 2, n = std::sin(angle) * s / 2;
    // Half axes along the square's x (c, n) and y (-n, c).
    const float corners[4][2] = {{-c + n, -n - c}, {-c - n, -n + c}, {c + n, n - c}, {c - n, n + c}};
    for (const auto& corner : corners)
        quads.push_back({x + corner[0], y + corner[1], 0, 0xFFFFFFFF, 0, 0});
}

struct AreaCase {
    const char* name;
    std::vector<float> sides;  // squares in this order, upright at (100, 100)
    double budget;
    // Picture pixels per target pixel: 0 without a view.
    float pictureScale;
    float worldScale;
    UINT expectedQuads;
    double expectedArea;
};

class QuadAreaTest : public RenderTest {
protected:
    QuadAreaTest() : RenderTest(1024, 768) {}
    void TearDown() override
    {
        MakeRenderContextCurrent(nullptr);
        RenderTest::TearDown();
    }
};

TEST_F(QuadAreaTest, QuadsAreKeptInOrderUntilOnePassesTheBudget)
{
    const AreaCase cases[] = {
        {"all within", {10, 10, 10}, 1000, 0, 1, 3, 300},
        {"exactly the budget is kept", {10, 30}, 1000, 0, 1, 2, 1000},
        {"the one passing and every one after are left out", {10, 30, 1}, 999, 0, 1, 1, 100},
        {"a first quad past the budget leaves nothing", {40, 1}, 1000, 0, 1, 0, 0},
        {"a picture shown twice its size covers four times its area", {10, 10}, 500, 0.5f, 1, 1, 400},
        {"a picture shown at half its size a quarter", {10, 10}, 50.01, 2, 1, 2, 50},
        {"the geometry's world scales it too", {10, 10}, 1000, 0, 3, 1, 900},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewContext context;
        if (c.pictureScale > 0) {
            context.Layout(static_cast<UINT>(1024 * c.pictureScale), static_cast<UINT>(768 * c.pictureScale), 1024,
                           768, ViewContext::Fit, false);
            MakeRenderContextCurrent(&context);
        } else {
            MakeRenderContextCurrent(nullptr);
        }
        std::vector<DX_V::PCT> quads;
        for (float side : c.sides)
            AddSquare(quads, 100, 100, side);
        D3DXMATRIX world;
        D3DXMatrixScaling(&world, c.worldScale, c.worldScale, 1);
        double area = -1;
        EXPECT_EQ(QuadsWithinArea(quads.data(), static_cast<UINT>(c.sides.size()), world, c.budget, area),
                  c.expectedQuads);
        EXPECT_NEAR(area, c.expectedArea, 1e-3);
    }
}

TEST_F(QuadAreaTest, ATurnedQuadCountsItsOwnAreaAndOneNotFiniteStopsTheRest)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    std::vector<DX_V::PCT> quads;
    AddSquare(quads, 50, 50, 10, 0.7f);
    AddSquare(quads, 50, 50, 10);
    double area = 0;
    EXPECT_EQ(QuadsWithinArea(quads.data(), 2, identity, 1e9, area), 2u);
    EXPECT_NEAR(area, 200, 1e-3);
    for (float corner : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        quads[4].x = corner;
        EXPECT_EQ(QuadsWithinArea(quads.data(), 2, identity, 1e30, area), 1u);
        EXPECT_NEAR(area, 100, 1e-3);
    }
}

}  // namespace
}  // namespace render_test
