// The layer's owner of a descriptor.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "kernel/file_descriptor.h"

namespace {

using platform::FileDescriptor;

bool IsOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

// A descriptor closed early is forgotten: when its number is given to the
// next open, the owner's end leaves that one alone.
TEST(FileDescriptorTest, ClosedEarlyItIsNotClosedAgainAtItsEnd) {
    int reused = -1;
    {
        FileDescriptor first(open("/dev/null", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(first.valid());
        const int number = first.get();
        EXPECT_TRUE(first.Close());
        EXPECT_FALSE(first.valid());
        reused = open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(reused, number) << "the next open takes the lowest free number";
    }
    EXPECT_TRUE(IsOpen(reused));
    close(reused);
}

}  // namespace
