// Windows share modes between opens of one file, in this process or
// another: an open is refused while another open's share mode forbids what
// it does (read, write), or while its own share mode forbids what another
// open does. Held as open file description locks on bytes far past any
// file's end until the descriptor is closed, so only the layer's own opens
// take part.
#pragma once

#include <windows.h>

namespace platform {

// The layer's own readers (a copy's source, the graph's file source) read
// the whole file at once: they let other readers in, and writers that let
// readers in.
constexpr DWORD kReaderShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

// access: GENERIC_READ and GENERIC_WRITE; shareMode: FILE_SHARE_READ and
// FILE_SHARE_WRITE. The descriptor must be open for reading (a writer's
// too), for the locks that mark its use. False while other opens forbid
// this one, after waiting a moment for them to close: the open is to fail
// with ERROR_SHARING_VIOLATION.
bool ShareFile(int descriptor, DWORD access, DWORD shareMode);

}  // namespace platform
