#include "scene/render/frame_draw_budget.h"

#include <algorithm>
#include <cmath>

#include "scene/render/covered_area.h"
#include "scene/render/view_context.h"

namespace {

// At most how many times its area a planar piece of geometry covers
// through the linear part of the matrix, in the units of the x and y it
// comes out with: the length of the cross product of the matrix's first two
// columns (a point is a row times the matrix). Exact for geometry parallel
// to the target, as sprites are; a mesh turned away covers less.
double AreaScale(const D3DXMATRIX& m)
{
    const double ax = m._11, ay = m._21, az = m._31, bx = m._12, by = m._22, bz = m._32;
    const double x = ay * bz - az * by, y = az * bx - ax * bz, z = ax * by - ay * bx;
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

void FrameDrawBudget::StartFrame()
{
    m_spent = 0;
    m_exhausted = false;
}

UINT FrameDrawBudget::Take(const CoveredArea& covered, UINT steps, double costPerUnit, double stepSetup)
{
    if (m_exhausted || steps == 0)
        return 0;
    const double left = m_limit - m_spent;
    const auto cost = [&](UINT n) { return n == 0 ? 0.0 : covered.Through(n) * costPerUnit + n * stepSetup; };
    // Not NaN and within what is left: a cost that is not a number fits nothing.
    const auto fits = [&](UINT n) { return cost(n) <= left; };
    if (fits(steps)) {
        m_spent += cost(steps);
        return steps;
    }
    // The costs rise with the steps: none fits, all do not.
    UINT fitting = 0, passing = steps;
    while (passing - fitting > 1) {
        const UINT middle = fitting + (passing - fitting) / 2;
        (fits(middle) ? fitting : passing) = middle;
    }
    m_spent += cost(fitting);
    m_exhausted = true;
    return fitting;
}

bool FrameDrawBudget::TakeWhole(double cost)
{
    if (m_exhausted || !(cost <= m_limit - m_spent)) {
        m_exhausted = true;
        return false;
    }
    m_spent += cost;
    return true;
}

UINT PrimitivesWithinBudget(const CoveredArea& covered, const D3DXMATRIX& world, UINT primitives, double pixelWeight)
{
    if (!g_currentRenderContext || primitives == 0)
        return primitives;
    ViewContext& view = *g_currentRenderContext;
    // The orthographic projection takes the target's pixels onto the -1..1
    // square the viewport spreads over them again.
    const D3DXMATRIX& projection = view.projection;
    const double costPerClipArea = pixelWeight / std::abs(static_cast<double>(projection._11) * projection._22);
    if (!covered.Measured())
        return view.drawBudget.TakeWhole(4 * costPerClipArea + primitives * kPrimitiveSetupArea) ? primitives : 0;
    const UINT perStep = covered.PrimitivesPerStep();
    const UINT steps = std::min(primitives / perStep, covered.Steps());
    const double costPerUnit = AreaScale(view.GetWorldViewProjection(world)) * costPerClipArea;
    return perStep * view.drawBudget.Take(covered, steps, costPerUnit, perStep * kPrimitiveSetupArea);
}
