#include "scene/render/covered_area.h"

#include <cmath>
#include <limits>

namespace {

double QuadArea(const DX_V::PCT* q)
{
    const double area = TriangleArea(&q[0].x, &q[1].x, &q[2].x) + TriangleArea(&q[2].x, &q[1].x, &q[3].x);
    return std::isfinite(area) ? area : std::numeric_limits<double>::infinity();
}

}  // namespace

double TriangleArea(const float* a, const float* b, const float* c)
{
    double u[3], v[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = static_cast<double>(b[i]) - a[i];
        v[i] = static_cast<double>(c[i]) - a[i];
    }
    const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    return std::sqrt(x * x + y * y + z * z) / 2;
}

void CoveredArea::MeasureQuads(const DX_V::PCT* vertices, UINT quads)
{
    m_primitivesPerStep = 2;
    m_running.resize(quads);
    double total = 0;
    for (UINT i = 0; i < quads; ++i) {
        total += QuadArea(vertices + 4 * i);
        m_running[i] = total;
    }
}

void CoveredArea::MeasureWhole(double area, UINT primitives)
{
    m_primitivesPerStep = primitives;
    m_running.assign(primitives > 0 ? 1 : 0, std::isfinite(area) ? area : std::numeric_limits<double>::infinity());
}
