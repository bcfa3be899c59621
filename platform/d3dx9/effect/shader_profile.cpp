#include "d3dx9/effect/shader_profile.h"

namespace platform::d3dx9 {
namespace {

// 65,535 executed instructions is the least a device may report for its
// looping shaders. The 2_x profiles take what their devices' capabilities
// allow at most: loops four deep and, for pixels, 512 slots. A 2_0 pixel
// shader has no flow control: it executes at most its 64 arithmetic and
// 32 texture slots.
constexpr ShaderProfile kProfiles[] = {
    {"vs_2_0", ShaderStage::Vertex, 1, 256, 65535},   {"vs_2_x", ShaderStage::Vertex, 4, 256, 65535},
    {"vs_3_0", ShaderStage::Vertex, 4, 512, 65535},   {"ps_2_0", ShaderStage::Fragment, 0, 96, 96},
    {"ps_2_x", ShaderStage::Fragment, 4, 512, 65535}, {"ps_3_0", ShaderStage::Fragment, 4, 512, 65535},
};

}  // namespace

const ShaderProfile* FindShaderProfile(std::string_view name, ShaderStage stage) {
    for (const ShaderProfile& profile : kProfiles) {
        if (profile.name == name && profile.stage == stage) return &profile;
    }
    return nullptr;
}

const ShaderProfile& DefaultShaderProfile(ShaderStage stage) {
    return *FindShaderProfile(stage == ShaderStage::Vertex ? "vs_3_0" : "ps_3_0", stage);
}

}  // namespace platform::d3dx9
