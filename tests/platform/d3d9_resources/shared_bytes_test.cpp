// A resource's bytes on the CPU and the blocks its queued uploads hold:
// the blocks renamed away are renamed to again, and the spares a burst
// left go back once the uploads have caught up, all but one.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "d3d9/shared_bytes.h"

namespace d3d9_test {
namespace {

using platform::d3d9::ByteBlock;
using platform::d3d9::SharedBytes;

constexpr size_t kBlockBytes = 1u << 20;

// Many writes while the uploads before them are all still queued, then
// writes once they ran.
TEST(SharedBytesTest, ABurstsSparesGoBackOnceTheUploadsCaughtUp) {
    SharedBytes bytes(kBlockBytes);
    std::vector<ByteBlock*> queued;
    for (int write = 0; write < 20; ++write) {
        queued.push_back(bytes.Share());
        bytes.Writable(true);
    }
    EXPECT_GT(bytes.keptBytes(), kBlockBytes);
    for (ByteBlock* upload : queued) upload->Release();
    for (int write = 0; write < 4; ++write) bytes.Writable(true);
    EXPECT_EQ(bytes.keptBytes(), kBlockBytes);
}

// A buffer discarded every frame with its device a frame behind: the two
// blocks take turns, nothing is allocated once it has them.
TEST(SharedBytesTest, WritesOneUploadBehindTakeTurnsBetweenTwoBlocks) {
    SharedBytes bytes(kBlockBytes);
    ByteBlock* queued = nullptr;
    std::set<const BYTE*> written;
    for (int frame = 0; frame < 10; ++frame) {
        ByteBlock* upload = bytes.Share();
        if (queued) queued->Release();
        queued = upload;
        written.insert(bytes.Writable(false));
    }
    queued->Release();
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(bytes.keptBytes(), kBlockBytes);
}

// A buffer of 1.5 MiB discarded every frame, its device catching up every
// other frame: the spare is kept through the frames that caught up, so
// that nothing is allocated (a new block is zero-filled) once it has it.
TEST(SharedBytesTest, ADeviceCatchingUpEveryOtherFrameKeepsItsSpare) {
    SharedBytes bytes(3 * kBlockBytes / 2);
    int allocated = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        ByteBlock* upload = bytes.Share();
        const bool caughtUp = frame % 2 == 1;
        if (caughtUp) upload->Release();  // ran before the frame's write
        BYTE* written = bytes.Writable(false);
        if (written[0] == 0) ++allocated;
        written[0] = 1;
        if (!caughtUp) upload->Release();
    }
    EXPECT_LE(allocated, 2);
}

}  // namespace
}  // namespace d3d9_test
