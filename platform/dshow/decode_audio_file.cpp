#include <windows.h>

#include <dshow.h>

#include <fcntl.h>

#include "dshow/decoded_audio.h"
#include "kernel/file_descriptor.h"
#include "kernel/file_path.h"
#include "kernel/file_sharing.h"
#include "kernel/read_all.h"

namespace platform::dshow {

namespace {

// The file's bytes, read whole, never while another saver writes it. The
// file is closed before decoding: a long track takes a while, and another
// saver exporting the same track meanwhile must not wait for it.
HRESULT ReadWhole(const std::wstring& path, std::vector<BYTE>* bytes) {
    const FileDescriptor file(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (!ShareFile(file.get(), GENERIC_READ, kReaderShareMode)) return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    if (!ReadAll(file.get(), bytes)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    return S_OK;
}

}  // namespace

HRESULT DecodeAudioFile(const std::wstring& path, DecodedAudio* decoded) {
    std::vector<BYTE> bytes;
    if (const HRESULT read = ReadWhole(path, &bytes); FAILED(read)) return read;
    if (DecodeWave(bytes, decoded) || DecodeMp3(bytes, decoded)) return S_OK;
    return VFW_E_UNSUPPORTED_STREAM;
}

}  // namespace platform::dshow
