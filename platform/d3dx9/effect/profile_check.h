// A stage's GLSL held to its Direct3D 9 profile, as the effect compiler
// holds a shader: loops only where the profile has them, counts known when
// compiled of at most 255, loops nested no deeper than the profile allows,
// and an estimate of its instruction slots and of the instructions one run
// executes within the profile's limits. Every operator and call counts one
// instruction, every statement at least one, and each loop iteration its
// body, header and one more (the loop's end); a loop of unknown count
// counts once.
//
// Every loop gets a guard in its condition: each iteration adds its cost
// to the run's count, and once that passes the executed-instruction limit
// every loop ends, so that a count unknown when compiled still ends.
#pragma once

#include <string>
#include <string_view>

#include "d3dx9/effect/shader_profile.h"

namespace platform::d3dx9 {

struct HeldStage {
    std::string code;          // the stage's code with its loops guarded, at its own lines
    std::string declarations;  // what the guards need, before the code; empty without loops
};

struct ProfileFault {
    int line = 0;  // of the stage's code, from 1
    std::string what;
};

bool HoldToProfile(std::string_view code, const ShaderProfile& profile, HeldStage& held, ProfileFault& fault);

}  // namespace platform::d3dx9
