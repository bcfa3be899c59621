// What a geometry's primitives cover in its own units, before its world and
// the view, in the order they are drawn: measured when the geometry is
// written, so that a draw can be held to the frame's budget without reading
// its vertices back.
#pragma once

#include <vector>

#include "scene/render/vertex_formats.h"

class CoveredArea {
public:
    // Quads of four PCT vertices in strip order, each a step of two
    // triangles, (0, 1, 2) and (2, 1, 3). A quad with a corner that is not
    // finite covers more than any budget.
    void MeasureQuads(const DX_V::PCT* vertices, UINT quads);
    // One step of `primitives` triangles that cover `area`: a mesh, drawn
    // whole or not at all.
    void MeasureWhole(double area, UINT primitives);

    // Unmeasured geometry counts as covering its whole target at each draw.
    bool Measured() const { return m_primitivesPerStep > 0; }
    UINT PrimitivesPerStep() const { return m_primitivesPerStep; }
    UINT Steps() const { return static_cast<UINT>(m_running.size()); }
    // What the first n steps cover, 1 <= n <= Steps().
    double Through(UINT n) const { return m_running[n - 1]; }

private:
    std::vector<double> m_running;
    UINT m_primitivesPerStep = 0;
};

// The area of the triangle between three points of x, y and z each.
double TriangleArea(const float* a, const float* b, const float* c);
