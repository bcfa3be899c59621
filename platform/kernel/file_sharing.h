// Windows share modes between opens of one file, in this process or
// another: an open that writes keeps the file to itself, opens that read
// share it with other readers. Readers share reading only, as DirectShow's
// file source does, so no writer may join them; a writer asking to share
// writing is kept alone too, since no caller needs more. Held as an
// advisory lock (flock) until the descriptor is closed, so only the
// layer's own opens take part.
#pragma once

namespace platform {

enum class FileUse { kRead, kWrite };

// False while another open forbids this use, after waiting a moment for it
// to close: the open is to fail with ERROR_SHARING_VIOLATION.
bool ShareFile(int descriptor, FileUse use);

}  // namespace platform
