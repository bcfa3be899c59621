// What one device may draw in a frame: the target pixels that its draws
// cover, with a share for each primitive's setup, every pass of an effect
// and every draw of a mesh instance counted again. A document whose sprites
// or meshes would cover the screen thousands of times over would otherwise
// hold a frame, and the end of the run when the user comes back, for
// minutes. The draw that passes the budget is cut to the steps that fit
// (quads, or a mesh instance whole), and every draw after it in the frame
// is left out.
#pragma once

#include <windows.h>

#include <d3dx9math.h>

class CoveredArea;

// About 520 screens of 1920 x 1080 of sprites: fourteen times what the
// heaviest frame of the sample takes, yet about a second, not minutes, of
// software drawing.
inline constexpr double kFrameDrawArea = 1 << 30;
// What setting up a triangle costs the software rasteriser, in pixels of
// blended, textured fill (a hundred to three hundred as measured): a frame
// of triangles too small to see is still held to the budget.
inline constexpr double kPrimitiveSetupArea = 128;

// What a pixel an effect's pass draws costs, in pixels of fixed-function
// fill: its pixel program reads several pictures (a masked effect's pass
// measured two and a half to seven times a sprite's pixel).
inline constexpr double kProgramPixelWeight = 4;

class FrameDrawBudget {
public:
    explicit FrameDrawBudget(double limit = kFrameDrawArea) : m_limit(limit) {}

    // The whole budget again: the unit's frame begins.
    void StartFrame();
    // How many of the geometry's first `steps` steps fit what is left, each
    // step's area taken `costPerUnit` times and `stepSetup` more; takes
    // what it lets through. The first step that does not fit ends the
    // frame's drawing.
    UINT Take(const CoveredArea& covered, UINT steps, double costPerUnit, double stepSetup);
    // A draw of unmeasured geometry: all of it or nothing.
    bool TakeWhole(double cost);

    // What the frame's draws have taken so far.
    double Spent() const { return m_spent; }

private:
    double m_limit;
    double m_spent = 0;
    bool m_exhausted = false;
};

// How many of a draw's `primitives` primitives of the geometry, through
// `world` in the current unit's view, its frame budget lets through, each
// pixel costing `pixelWeight`; all of them without a current unit.
UINT PrimitivesWithinBudget(const CoveredArea& covered, const D3DXMATRIX& world, UINT primitives,
                            double pixelWeight = 1);
