// What the pictures the program decodes may take together. A show's
// pictures are all decoded when its document is read, and a document may
// carry pictures of any size: past the budget a picture is not decoded and
// draws as one that cannot be. Counted at 4 bytes a texel of the textures
// the pictures become, each texture for as long as it exists.
#pragma once

#include <cstdint>

#include <windows.h>

#include <d3d9.h>

// A quarter of a gigapixel: far above the pictures of any real show.
inline constexpr std::uint64_t kPictureBudgetBytes = std::uint64_t{1} << 30;

// What the texture of a picture of that size takes: D3DX rounds each side
// up to a power of two; a full mip chain adds its lower levels.
std::uint64_t PictureTextureBytes(UINT width, UINT height, bool fullMipChain);

// What the textures of the pictures decoded so far take while they exist.
std::uint64_t PictureBytesInUse();

// A picture's part of the budget, taken before it is decoded. It goes back
// when the share is destroyed, or once handed to the picture's texture,
// when that texture is destroyed.
class PictureBudgetShare {
public:
    PictureBudgetShare() = default;
    PictureBudgetShare(const PictureBudgetShare&) = delete;
    PictureBudgetShare& operator=(const PictureBudgetShare&) = delete;
    ~PictureBudgetShare();

    // Whether that many bytes fit in what the other pictures left; the
    // first picture that does not is said on stderr, once for the run.
    bool Take(std::uint64_t bytes);
    // The texture holds the share from now on.
    void HandTo(IDirect3DTexture9* texture);

private:
    std::uint64_t bytes_ = 0;
};
