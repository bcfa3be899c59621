#include "particles/objects3d/ac_static.h"

#include "particles/objects3d/kv_clock_constructor.h"
#include "particles/objects3d/transforms.h"
#include "scene/model/fun_light_ctrl.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

D3DXMATRIX AtCentre(const MediaRectangle& placement)
{
    return Translation(static_cast<float>(placement.extra1.Value()), static_cast<float>(placement.extra2.Value()),
                       0.0f);
}

// The centre moved by an offset, in 64 bits and held to the int range: a
// damaged document may store a centre and size whose edge lies beyond it.
int EdgeFrom(int centre, std::int64_t offset)
{
    return static_cast<int>(std::clamp<std::int64_t>(centre + offset, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

AC_Static::AC_Static(KV_ClockConstructor& owner) : description(owner), translation(AtCentre(owner.placement))
{
    D3DXMatrixIdentity(&size);
    m_bindings.SetOwner(this);
    KV_FunLightCtrl<unsigned int, AC_Static>::Create(m_bindings, &AC_Static::OnSizeChanged, description.size);
    KV_FunLightCtrl2<AC_Static>::Bind(m_bindings, &AC_Static::OnRectangleChanged, description.placement);
}

AC_Static::~AC_Static() = default;

void AC_Static::Apply(KV_Frame& frame) { frame.world = size * frame.local * translation; }

void AC_Static::OnSizeChanged(unsigned int value)
{
    PlaceEdges(value);
    size = Scaling(static_cast<float>(value));
}

void AC_Static::OnRectangleChanged()
{
    PlaceEdges(description.size.Value());
    translation = AtCentre(description.placement);
}

void AC_Static::PlaceEdges(unsigned int value)
{
    MediaRectangle& r = description.placement;
    const int cx = r.extra1.Value(), cy = r.extra2.Value();
    const std::int64_t half = value / 2;
    r.left.SetValue(EdgeFrom(cx, -half));
    r.right.SetValue(EdgeFrom(cx, half));
    r.top.SetValue(EdgeFrom(cy, -half));
    r.bottom.SetValue(EdgeFrom(cy, half));
}
