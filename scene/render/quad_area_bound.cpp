#include "scene/render/quad_area_bound.h"

#include <cmath>
#include <limits>

#include "scene/render/view_context.h"

namespace {

// Geometry offsets to target-pixel offsets: only the linear part counts.
struct ToTargetPixels {
    D3DXMATRIX transform;
    double pixelsPerUnitArea;

    D3DXVECTOR2 operator()(const DX_V::PCT& from, const DX_V::PCT& to) const
    {
        const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
        const D3DXMATRIX& m = transform;
        return D3DXVECTOR2(dx * m._11 + dy * m._21 + dz * m._31, dx * m._12 + dy * m._22 + dz * m._32);
    }
};

ToTargetPixels CurrentView(const D3DXMATRIX& world)
{
    if (!g_currentRenderContext)
        return {world, 1.0};
    // The view's orthographic projection takes the target's pixels onto the
    // -1..1 square the viewport spreads over them again.
    const D3DXMATRIX& projection = g_currentRenderContext->projection;
    return {g_currentRenderContext->GetWorldViewProjection(world),
            1.0 / std::abs(static_cast<double>(projection._11) * projection._22)};
}

double Cross(const D3DXVECTOR2& a, const D3DXVECTOR2& b)
{
    return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
}

// The strip's triangles (0, 1, 2) and (2, 1, 3). A quad with a corner that
// is not finite counts as past any budget.
double QuadArea(const DX_V::PCT* q, const ToTargetPixels& toPixels)
{
    const D3DXVECTOR2 up = toPixels(q[0], q[1]), across = toPixels(q[0], q[2]);
    const D3DXVECTOR2 down = toPixels(q[3], q[2]), back = toPixels(q[3], q[1]);
    const double area = (std::abs(Cross(up, across)) + std::abs(Cross(down, back))) / 2 * toPixels.pixelsPerUnitArea;
    return std::isfinite(area) ? area : std::numeric_limits<double>::infinity();
}

} // namespace

UINT QuadsWithinArea(const DX_V::PCT* vertices, UINT quads, const D3DXMATRIX& world, double budget, double& area)
{
    const ToTargetPixels toPixels = CurrentView(world);
    area = 0;
    for (UINT i = 0; i < quads; ++i) {
        const double next = area + QuadArea(vertices + 4 * i, toPixels);
        if (next > budget)
            return i;
        area = next;
    }
    return quads;
}
