// The Direct3D 9 shader profiles an effect's stages are held to: whether
// they loop, how deep loops nest, their instruction slots and how many
// instructions one run of the shader may execute.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::d3dx9 {

enum class ShaderStage { Vertex, Fragment };

struct ShaderProfile {
    std::string_view name;
    ShaderStage stage;
    int loopNesting;  // 0: the profile has no loops
    std::uint64_t instructionSlots;
    std::uint64_t executedInstructions;
};

// A loop or repeat count comes from an integer constant of 0 to 255.
inline constexpr std::uint64_t kMaxLoopCount = 255;

// Null for a name that is no profile of the stage.
const ShaderProfile* FindShaderProfile(std::string_view name, ShaderStage stage);
// What a stage naming none is held to: the widest profile, so that every
// effect written before profiles were named compiles as it did.
const ShaderProfile& DefaultShaderProfile(ShaderStage stage);

}  // namespace platform::d3dx9
