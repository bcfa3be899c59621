// Vertex and index buffers: creation rules, what Lock maps and where it
// stops, descriptions.
#include <cstring>
#include <utility>

#include "platform/d3d9_resources/resource_fixture.h"

namespace d3d9_test {
namespace {

using BufferTest = ResourceTest;

// One row of the lock table: the range passed to Lock, the HRESULT it must give, and, for a lock
// that succeeds, the byte the returned pointer must find. That byte equals the offset it points
// at, because the buffer is filled with byte i holding i.
struct LockCase {
    UINT offset, size;
    HRESULT expected;
    UINT mappedOffset;  // of the pointer returned into the buffer's bytes
};

class BufferLockTest : public ResourceTest, public testing::WithParamInterface<LockCase> {};

// Fills a 64-byte managed buffer so each byte holds its own offset, then locks the case's range. A
// success is checked by the first mapped byte alone, so a lock that ignored its offset would read
// 0 instead of, say, 16.
TEST_P(BufferLockTest, MapsTheRangeAskedForAndNothingPastTheEnd) {
    const LockCase& c = GetParam();
    Com<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(device()->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED, buffer.out(), nullptr),
              D3D_OK);
    void* whole = nullptr;
    // Offset 0 with size 0 locks all 64 bytes.
    ASSERT_EQ(buffer->Lock(0, 0, &whole, 0), D3D_OK);
    for (int i = 0; i < 64; ++i) static_cast<BYTE*>(whole)[i] = static_cast<BYTE>(i);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);

    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(c.offset, c.size, &data, 0), c.expected);
    // A refused lock must leave the out pointer null rather than pointing into the buffer.
    if (FAILED(c.expected)) {
        EXPECT_EQ(data, nullptr);
        return;
    }
    EXPECT_EQ(*static_cast<BYTE*>(data), static_cast<BYTE>(c.mappedOffset));
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
}

// Size 0 runs to the end, so {16, 0} maps bytes 16 to 63. {16, 48} ends exactly at 64 and {63, 1}
// takes the last byte, while {16, 49} ends at 65, one past. The last case sums to 0x100000010,
// which wraps to 0x10 in 32 bits and would seem to fit, yet it must be refused.
INSTANTIATE_TEST_SUITE_P(Ranges, BufferLockTest,
                         testing::Values(LockCase{0, 0, D3D_OK, 0}, LockCase{16, 0, D3D_OK, 16},
                                         LockCase{16, 48, D3D_OK, 16}, LockCase{63, 1, D3D_OK, 63},
                                         LockCase{16, 49, D3DERR_INVALIDCALL, 0},
                                         LockCase{65, 0, D3DERR_INVALIDCALL, 0},
                                         LockCase{0, 0xFFFFFFFF, D3DERR_INVALIDCALL, 0},
                                         LockCase{0xFFFFFFF0, 0x20, D3DERR_INVALIDCALL, 0}));

TEST_F(BufferTest, IndexBuffersTakeSixteenAndThirtyTwoBitIndices) {
    Com<IDirect3DIndexBuffer9> shorts;
    ASSERT_EQ(device()->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, shorts.out(),
                                          nullptr),
              D3D_OK);
    D3DINDEXBUFFER_DESC desc{};
    ASSERT_EQ(shorts->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX16);
    EXPECT_EQ(desc.Type, D3DRTYPE_INDEXBUFFER);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_WRITEONLY));
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Size, 12u);

    Com<IDirect3DIndexBuffer9> longs;
    // The 32-bit buffer is dynamic in the default pool, the combination used with the DISCARD and
    // NOOVERWRITE locks below.
    ASSERT_EQ(device()->CreateIndexBuffer(16, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX32,
                                          D3DPOOL_DEFAULT, longs.out(), nullptr),
              D3D_OK);
    ASSERT_EQ(longs->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX32);
    EXPECT_EQ(desc.Size, 16u);
    void* data = nullptr;
    ASSERT_EQ(longs->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    // 70000 does not fit in 16 bits, so reading it back shows that each index is stored in four
    // bytes.
    const DWORD indices[] = {0, 70000, 2, 3};
    std::memcpy(data, indices, sizeof indices);
    ASSERT_EQ(longs->Unlock(), D3D_OK);
    // Offsets are in bytes: 4 bytes into INDEX32 data is index 1, the 70000.
    ASSERT_EQ(longs->Lock(4, 4, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    EXPECT_EQ(*static_cast<DWORD*>(data), 70000u);
    ASSERT_EQ(longs->Unlock(), D3D_OK);
    EXPECT_EQ(longs->Unlock(), D3DERR_INVALIDCALL);

    Com<IDirect3DIndexBuffer9> bad;
    // A colour format is no index format, so the call fails and leaves the out pointer null.
    EXPECT_EQ(device()->CreateIndexBuffer(16, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, bad.out(), nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(bad.get(), nullptr);
}

TEST_F(BufferTest, VertexBufferDescribesItselfAndRefusesBadRequests) {
    Com<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(device()->CreateVertexBuffer(96, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_SYSTEMMEM, buffer.out(),
                                           nullptr),
              D3D_OK);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_VERTEXDATA);
    EXPECT_EQ(desc.Type, D3DRTYPE_VERTEXBUFFER);
    EXPECT_EQ(desc.FVF, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE));
    EXPECT_EQ(desc.Size, 96u);
    EXPECT_EQ(buffer->GetType(), D3DRTYPE_VERTEXBUFFER);

    Com<IDirect3DVertexBuffer9> refused;
    // Refused in turn: a zero-byte buffer, D3DUSAGE_DYNAMIC in the managed pool, and
    // D3DUSAGE_RENDERTARGET on a vertex buffer. None of them fills refused.
    EXPECT_EQ(device()->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, refused.out(), nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device()->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_MANAGED, refused.out(), nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device()->CreateVertexBuffer(64, D3DUSAGE_RENDERTARGET, 0, D3DPOOL_DEFAULT, refused.out(), nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(refused.get(), nullptr);
}

// A draw that reads a buffer with a lock outstanding is refused, however
// many locks were nested; a buffer the draw does not read may be locked.
TEST_F(BufferTest, DrawsFromALockedBufferAreRefused) {
    // Laid out in kFvf's order, a pretransformed position with rhw then a diffuse colour, so
    // sizeof(Vertex) serves as the stream stride.
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
    const Vertex triangle[] = {{0, 0, 0, 1, 0xFFFFFFFF}, {8, 0, 0, 1, 0xFFFFFFFF}, {0, 8, 0, 1, 0xFFFFFFFF}};
    const WORD order[] = {0, 1, 2};
    Com<IDirect3DVertexBuffer9> vertices;
    ASSERT_EQ(device()->CreateVertexBuffer(sizeof triangle, D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED,
                                           vertices.out(), nullptr),
              D3D_OK);
    Com<IDirect3DIndexBuffer9> indices;
    ASSERT_EQ(device()->CreateIndexBuffer(sizeof order, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                          indices.out(), nullptr),
              D3D_OK);
    void* data = nullptr;
    // Both buffers stay locked after being filled, so the first draws find each with one lock
    // outstanding.
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, triangle, sizeof triangle);
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, order, sizeof order);
    device()->SetFVF(kFvf);
    device()->SetStreamSource(0, vertices.get(), 0, sizeof(Vertex));
    device()->SetIndices(indices.get());
    // Runs both kinds of draw each time: DrawPrimitive reads only the vertex buffer, while
    // DrawIndexedPrimitive reads both.
    const auto draws = [&] {
        return std::pair(device()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1),
                         device()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1));
    };
    EXPECT_EQ(draws(), std::pair(D3DERR_INVALIDCALL, D3DERR_INVALIDCALL));
    // A second, nested lock and its unlock leave the first lock still outstanding, so both draws
    // stay refused.
    ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    EXPECT_EQ(draws(), std::pair(D3DERR_INVALIDCALL, D3DERR_INVALIDCALL));
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    // With the vertex buffer unlocked but the index buffer still locked, the plain draw passes and
    // only the indexed one is refused.
    EXPECT_EQ(draws(), std::pair(D3D_OK, D3DERR_INVALIDCALL));
    ASSERT_EQ(indices->Unlock(), D3D_OK);
    EXPECT_EQ(draws(), std::pair(D3D_OK, D3D_OK));
    device()->SetStreamSource(0, nullptr, 0, 0);
    device()->SetIndices(nullptr);
}

// A default-pool buffer holds Reset off until it is released.
TEST_F(BufferTest, DefaultPoolBufferBlocksReset) {
    Com<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(device()->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                           buffer.out(), nullptr),
              D3D_OK);
    Com<IDirect3DIndexBuffer9> managed;
    ASSERT_EQ(device()->CreateIndexBuffer(8, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, managed.out(), nullptr), D3D_OK);
    // The managed index buffer would not stop Reset on its own; the default-pool vertex buffer
    // does.
    D3DPRESENT_PARAMETERS parameters = presentation_;
    EXPECT_EQ(device()->Reset(&parameters), D3DERR_INVALIDCALL);
    buffer.Reset();
    // Copied afresh, since Reset may write values back into the parameters it is given.
    parameters = presentation_;
    EXPECT_EQ(device()->Reset(&parameters), D3D_OK);
}

}  // namespace
}  // namespace d3d9_test
