// Stored angles turned clockwise on screen: 360 - angle, the angle read as
// signed. In 64 bits, so that every stored value gives a defined result.
#pragma once

#include <cstdint>

inline std::int64_t ClockwiseDegrees(unsigned int degrees)
{
    return 360 - static_cast<std::int64_t>(static_cast<std::int32_t>(degrees));
}
