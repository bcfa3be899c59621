#include "kernel/read_all.h"

#include <cerrno>

#include <unistd.h>

namespace platform {

bool ReadAll(int descriptor, std::vector<unsigned char>* bytes) {
    unsigned char block[64 * 1024];
    for (;;) {
        const ssize_t count = read(descriptor, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        bytes->insert(bytes->end(), block, block + count);
    }
}

}  // namespace platform
