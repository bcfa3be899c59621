// StretchRect, UpdateSurface and GetRenderTargetData between textures'
// surfaces: scaling with each filter, rectangles, locks, and Direct3D's
// refusals.
#include <cstdlib>
#include <cstring>

#include "platform/d3d9_resources/held_device.h"
#include "platform/d3d9_resources/resource_fixture.h"

namespace d3d9_test {
namespace {

using CopyTest = ResourceTest;

// Opaque A8R8G8B8 colours. kBlack and kWhite have equal channels, which lets the linear-filter
// test check a single byte.
constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kBlack = 0xFF000000;

TEST_F(CopyTest, RenderTargetTextureReadsBackRowsTopFirst) {
    // The colours are given row by row, top row first, and Read must return them in that same
    // order, not bottom row first.
    Com<IDirect3DTexture9> target(MakeTarget(2, 2, {kRed, kGreen, kBlue, kWhite}));
    Com<IDirect3DSurface9> surface(Level(target.get()));
    EXPECT_EQ(Read(surface.get()), (std::vector<D3DCOLOR>{kRed, kGreen, kBlue, kWhite}));
}

// 2 x 2 to 4 x 4 with point sampling turns each source texel into a 2 x 2 block, so rows 0 and 1
// both read red, red, green, green.
TEST_F(CopyTest, PointFilterRepeatsEachTexel) {
    Com<IDirect3DTexture9> source(MakeTarget(2, 2, {kRed, kGreen, kBlue, kWhite}));
    Com<IDirect3DTexture9> target(MakeTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> from(Level(source.get()));
    Com<IDirect3DSurface9> to(Level(target.get()));
    ASSERT_EQ(device()->StretchRect(from.get(), nullptr, to.get(), nullptr, D3DTEXF_POINT), D3D_OK);
    const std::vector<D3DCOLOR> expected{kRed,  kRed,  kGreen, kGreen, kRed,  kRed,  kGreen, kGreen,
                                         kBlue, kBlue, kWhite, kWhite, kBlue, kBlue, kWhite, kWhite};
    EXPECT_EQ(Read(to.get()), expected);
}

// Doubling a black-white pair: the outer pixels clamp, the inner ones mix
// a quarter and three quarters.
TEST_F(CopyTest, LinearFilterBlendsBetweenTexels) {
    Com<IDirect3DTexture9> source(MakeTarget(2, 1, {kBlack, kWhite}));
    Com<IDirect3DTexture9> target(MakeTexture(4, 1, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> from(Level(source.get()));
    Com<IDirect3DSurface9> to(Level(target.get()));
    ASSERT_EQ(device()->StretchRect(from.get(), nullptr, to.get(), nullptr, D3DTEXF_LINEAR), D3D_OK);
    const std::vector<D3DCOLOR> pixels = Read(to.get());
    // Destination pixel centres 0.5 to 3.5 map to source positions 0.25, 0.75, 1.25 and 1.75, that
    // is -0.25, 0.25, 0.75 and 1.25 from the first texel's centre. Clamping the outer two gives 0
    // and 255, and the inner two give 0.25 x 255 = 64 and 0.75 x 255 = 191, rounded.
    const int expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) {
        // Only the low byte, blue, is compared, with one step of rounding allowed either way.
        EXPECT_LE(std::abs(static_cast<int>(pixels[x] & 0xFF) - expected[x]), 1) << x;
    }
}

TEST_F(CopyTest, RectanglesPlaceTheCopy) {
    Com<IDirect3DTexture9> source(MakeTarget(2, 2, {kRed, kGreen, kBlue, kWhite}));
    Com<IDirect3DTexture9> target(MakeTarget(4, 4, std::vector<D3DCOLOR>(16, kBlack)));
    Com<IDirect3DSurface9> from(Level(source.get()));
    Com<IDirect3DSurface9> to(Level(target.get()));
    const RECT right{1, 0, 2, 2};        // green over white
    const RECT bottomLeft{0, 2, 2, 4};   // stretched to 2 x 2
    // The one-column source is stretched to two columns with D3DTEXF_NONE, so row 2 becomes green,
    // green and row 3 becomes white, white.
    ASSERT_EQ(device()->StretchRect(from.get(), &right, to.get(), &bottomLeft, D3DTEXF_NONE), D3D_OK);
    const std::vector<D3DCOLOR> pixels = Read(to.get());
    // Pixels are indexed y * 4 + x. (0,0) lies outside the destination rectangle and (2,3) just
    // right of it, so both stay black.
    EXPECT_EQ(pixels[0], kBlack);
    EXPECT_EQ(pixels[2 * 4 + 0], kGreen);
    EXPECT_EQ(pixels[2 * 4 + 1], kGreen);
    EXPECT_EQ(pixels[3 * 4 + 1], kWhite);
    EXPECT_EQ(pixels[3 * 4 + 2], kBlack);
}

TEST_F(CopyTest, StretchRectRefusesWhatDirect3DRefuses) {
    Com<IDirect3DTexture9> target(MakeTarget(4, 4, std::vector<D3DCOLOR>(16, kBlack)));
    Com<IDirect3DSurface9> to(Level(target.get()));
    // Three sources for the refusals below: a managed texture, a default-pool texture without
    // render-target usage, and the same in D3DFMT_L8.
    Com<IDirect3DTexture9> managed(MakeTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
    Com<IDirect3DSurface9> managedLevel(Level(managed.get()));
    Com<IDirect3DTexture9> plain(MakeTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> plainLevel(Level(plain.get()));
    Com<IDirect3DTexture9> luminance(MakeTexture(4, 4, 1, 0, D3DFMT_L8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> luminanceLevel(Level(luminance.get()));

    // From a managed texture, into a non-render-target, onto itself,
    // outside the surface, with a filter StretchRect lacks, or from a
    // format the copy would change.
    EXPECT_EQ(device()->StretchRect(managedLevel.get(), nullptr, to.get(), nullptr, D3DTEXF_NONE),
              D3DERR_INVALIDCALL);
    // plainLevel serves as a source (the last call shows it) but not as a destination, since it is
    // no render target.
    EXPECT_EQ(device()->StretchRect(to.get(), nullptr, plainLevel.get(), nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device()->StretchRect(to.get(), nullptr, to.get(), nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
    // Right and bottom at 6 pass the edge of the 4 x 4 source.
    const RECT outside{2, 2, 6, 6};
    EXPECT_EQ(device()->StretchRect(plainLevel.get(), &outside, to.get(), nullptr, D3DTEXF_NONE),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device()->StretchRect(plainLevel.get(), nullptr, to.get(), nullptr, D3DTEXF_ANISOTROPIC),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device()->StretchRect(luminanceLevel.get(), nullptr, to.get(), nullptr, D3DTEXF_NONE),
              D3DERR_INVALIDCALL);
    // The same plain source, with the whole surface and D3DTEXF_NONE, succeeds, so each refusal
    // above comes from the one argument it changes.
    EXPECT_EQ(device()->StretchRect(plainLevel.get(), nullptr, to.get(), nullptr, D3DTEXF_NONE), D3D_OK);
}

// A sub-rectangle of a system-memory texture lands at the given point of
// a default-pool one, and nowhere else.
TEST_F(CopyTest, UpdateSurfaceCopiesARectangleToAPoint) {
    Com<IDirect3DTexture9> staging(MakeTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM));
    Com<IDirect3DSurface9> from(Level(staging.get()));
    // Row 1 reads red, green, blue, red, so green sits at (1,1) and blue at (2,1).
    Fill(from.get(), {kRed, kRed, kRed, kRed, kRed, kGreen, kBlue, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed,
                      kRed});
    Com<IDirect3DTexture9> card(MakeTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> onCard(Level(card.get()));
    Com<IDirect3DTexture9> blank(MakeTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM));
    Com<IDirect3DSurface9> blankLevel(Level(blank.get()));
    Fill(blankLevel.get(), std::vector<D3DCOLOR>(16, kBlack));
    // The card level is first copied black all over, so every pixel outside the later copy has a
    // known value.
    ASSERT_EQ(device()->UpdateSurface(blankLevel.get(), nullptr, onCard.get(), nullptr), D3D_OK);

    // Covers x 1 to 2 of row 1, green then blue; placed at (2,3), they land at indices 3 * 4 + 2
    // and 3 * 4 + 3.
    const RECT pair{1, 1, 3, 2};
    const POINT at{2, 3};
    ASSERT_EQ(device()->UpdateSurface(from.get(), &pair, onCard.get(), &at), D3D_OK);
    Com<IDirect3DTexture9> target(MakeTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> to(Level(target.get()));
    // The card level has no render-target usage, so StretchRect copies it into a render-target
    // texture, which is then read.
    ASSERT_EQ(device()->StretchRect(onCard.get(), nullptr, to.get(), nullptr, D3DTEXF_NONE), D3D_OK);
    std::vector<D3DCOLOR> expected(16, kBlack);
    expected[3 * 4 + 2] = kGreen;
    expected[3 * 4 + 3] = kBlue;
    EXPECT_EQ(Read(to.get()), expected);

    // The rectangle must fit at the point, the pools and formats must match.
    const POINT tooFar{3, 3};
    // At x 3 the two-pixel rectangle would need column 4, one past the width.
    EXPECT_EQ(device()->UpdateSurface(from.get(), &pair, onCard.get(), &tooFar), D3DERR_INVALIDCALL);
    // The reverse direction, from the default pool into system memory, is refused.
    EXPECT_EQ(device()->UpdateSurface(onCard.get(), nullptr, from.get(), nullptr), D3DERR_INVALIDCALL);
    Com<IDirect3DTexture9> other(MakeTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> otherLevel(Level(other.get()));
    // X8R8G8B8 against A8R8G8B8: the formats differ even though their pixels are the same size.
    EXPECT_EQ(device()->UpdateSurface(from.get(), nullptr, otherLevel.get(), nullptr), D3DERR_INVALIDCALL);

    // Neither surface may be locked.
    Com<IDirect3DTexture9> dynamic(MakeTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> dynamicLevel(Level(dynamic.get()));
    // Each surface is locked in turn while the other is not. The unlock at the end of each pass
    // leaves both free, so the final call succeeds.
    for (IDirect3DSurface9* locked : {from.get(), dynamicLevel.get()}) {
        D3DLOCKED_RECT bits{};
        ASSERT_EQ(locked->LockRect(&bits, nullptr, 0), D3D_OK);
        EXPECT_EQ(device()->UpdateSurface(from.get(), nullptr, dynamicLevel.get(), nullptr), D3DERR_INVALIDCALL);
        locked->UnlockRect();
    }
    EXPECT_EQ(device()->UpdateSurface(from.get(), nullptr, dynamicLevel.get(), nullptr), D3D_OK);
}

// Reading a render target back into a surface under a read-only lock while
// an upload from that surface is queued: the lock's pointer addresses the
// surface's bytes until UnlockRect, and shows what was read back.
TEST_F(CopyTest, ReadBackIntoALockedSurfaceReachesTheLocksPointer) {
    Com<IDirect3DTexture9> staging(MakeTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM));
    Com<IDirect3DSurface9> copy(Level(staging.get()));
    Fill(copy.get(), std::vector<D3DCOLOR>(4, kBlack));
    Com<IDirect3DTexture9> rendered(MakeTarget(2, 2, {kRed, kGreen, kBlue, kWhite}));
    Com<IDirect3DSurface9> renderedLevel(Level(rendered.get()));
    Com<IDirect3DTexture9> other(MakeTexture(2, 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> otherLevel(Level(other.get()));
    DeviceHold hold(device());
    // This is the queued upload that the lead comment names. The read-only LockRect below is taken
    // on its source, copy.
    EXPECT_EQ(device()->UpdateSurface(copy.get(), nullptr, otherLevel.get(), nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // GetRenderTargetData writes into copy while the read-only lock is still outstanding. It runs
    // through CallOpeningTheHold with the hold.
    EXPECT_EQ(CallOpeningTheHold(hold, [&] { return device()->GetRenderTargetData(renderedLevel.get(), copy.get()); }),
              D3D_OK);
    std::vector<D3DCOLOR> pixels(4);
    // Rows are copied one at a time, each starting Pitch bytes after the last, since Pitch may
    // exceed the 8 bytes two pixels need. pBits is read before UnlockRect.
    for (UINT y = 0; y < 2; ++y) {
        std::memcpy(&pixels[y * 2], static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch, 2 * sizeof(D3DCOLOR));
    }
    copy->UnlockRect();
    EXPECT_EQ(pixels, (std::vector<D3DCOLOR>{kRed, kGreen, kBlue, kWhite}));
}

// A source with more levels gives its smaller ones: 8 x 8 of three levels
// into 4 x 4 of two.
TEST_F(CopyTest, UpdateTextureMatchesLevelsBySize) {
    // Levels of 8, 4 and 2 pixels a side, filled red, green and blue.
    Com<IDirect3DTexture9> source(MakeTexture(8, 8, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM));
    const D3DCOLOR colours[] = {kRed, kGreen, kBlue};
    for (UINT level = 0; level < 3; ++level) {
        Com<IDirect3DSurface9> surface(Level(source.get(), level));
        const UINT side = 8 >> level;
        Fill(surface.get(), std::vector<D3DCOLOR>(side * side, colours[level]));
    }
    // Levels of 4 and 2 match source levels 1 and 2 by size, hence colours[level + 1], green then
    // blue.
    Com<IDirect3DTexture9> destination(MakeTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    ASSERT_EQ(device()->UpdateTexture(source.get(), destination.get()), D3D_OK);

    for (UINT level = 0; level < 2; ++level) {
        const UINT side = 4 >> level;
        Com<IDirect3DTexture9> target(
            MakeTexture(side, side, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
        Com<IDirect3DSurface9> from(Level(destination.get(), level));
        Com<IDirect3DSurface9> to(Level(target.get()));
        ASSERT_EQ(device()->StretchRect(from.get(), nullptr, to.get(), nullptr, D3DTEXF_NONE), D3D_OK);
        EXPECT_EQ(Read(to.get()), std::vector<D3DCOLOR>(side * side, colours[level + 1])) << level;
    }

    // Fewer source levels than destination ones, or sizes that never meet.
    Com<IDirect3DTexture9> deeper(MakeTexture(4, 4, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DTexture9> shallow(MakeTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM));
    // deeper has levels of 4, 2 and 1 but shallow only 4, so the 1 x 1 level has no source.
    EXPECT_EQ(device()->UpdateTexture(shallow.get(), deeper.get()), D3DERR_INVALIDCALL);
    Com<IDirect3DTexture9> wide(MakeTexture(16, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM));
    // 16 x 4 halves to 8 x 2, so no level of wide is ever 4 x 4.
    EXPECT_EQ(device()->UpdateTexture(wide.get(), destination.get()), D3DERR_INVALIDCALL);
    // Copying from the default pool into system memory is refused.
    EXPECT_EQ(device()->UpdateTexture(destination.get(), source.get()), D3DERR_INVALIDCALL);
}

TEST_F(CopyTest, ColorFillPaintsARectangleOfARenderTarget) {
    Com<IDirect3DTexture9> target(MakeTarget(4, 4, std::vector<D3DCOLOR>(16, kBlack)));
    Com<IDirect3DSurface9> surface(Level(target.get()));
    // Bottom 4 reaches the last row, so the filled area is x 1 to 2 and y 1 to 3. That is why the
    // check below tests y only against 1.
    const RECT middle{1, 1, 3, 4};
    ASSERT_EQ(device()->ColorFill(surface.get(), &middle, 0x80102030), D3D_OK);
    const std::vector<D3DCOLOR> pixels = Read(surface.get());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1;
            EXPECT_EQ(pixels[y * 4 + x], inside ? 0x80102030u : kBlack) << x << "," << y;
        }
    }
}

// A 16-bit R5G6B5 surface: the fill converts 0xFFFF0000 to 0xF800, red's five bits all set, and
// black to 0.
TEST_F(CopyTest, ColorFillWritesADefaultPoolPlainSurfaceInItsFormat) {
    Com<IDirect3DSurface9> plain;
    ASSERT_EQ(device()->CreateOffscreenPlainSurface(4, 2, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, plain.out(), nullptr),
              D3D_OK);
    const RECT right{2, 0, 4, 2};
    ASSERT_EQ(device()->ColorFill(plain.get(), nullptr, 0xFF000000), D3D_OK);
    ASSERT_EQ(device()->ColorFill(plain.get(), &right, 0xFFFF0000), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(plain->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Only the first row is checked, so Pitch is not needed. row[1] lies left of the rectangle,
    // while row[2] and row[3] lie inside it.
    const auto* row = static_cast<const uint16_t*>(locked.pBits);
    EXPECT_EQ(row[1], 0x0000);
    EXPECT_EQ(row[2], 0xF800);
    EXPECT_EQ(row[3], 0xF800);
    plain->UnlockRect();

    // Not on system memory, textures that are not targets, or outside.
    Com<IDirect3DSurface9> system;
    ASSERT_EQ(device()->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, system.out(), nullptr),
              D3D_OK);
    // Refused: a system-memory surface, a default-pool texture level without render-target usage,
    // and a rectangle whose right edge at 5 passes the width of 4.
    EXPECT_EQ(device()->ColorFill(system.get(), nullptr, kRed), D3DERR_INVALIDCALL);
    Com<IDirect3DTexture9> texture(MakeTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
    Com<IDirect3DSurface9> level(Level(texture.get()));
    EXPECT_EQ(device()->ColorFill(level.get(), nullptr, kRed), D3DERR_INVALIDCALL);
    const RECT outside{3, 0, 5, 2};
    EXPECT_EQ(device()->ColorFill(plain.get(), &outside, kRed), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3d9_test
