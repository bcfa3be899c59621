#include <windows.h>

#include <dshow.h>

#include <fcntl.h>

#include "dshow/decoded_audio.h"
#include "kernel/file_descriptor.h"
#include "kernel/file_path.h"
#include "kernel/file_sharing.h"
#include "kernel/read_all.h"

namespace platform::dshow {

HRESULT DecodeAudioFile(const std::wstring& path, DecodedAudio* decoded) {
    const FileDescriptor file(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Read whole, never while another saver writes it.
    if (!ShareFile(file.get(), FileUse::kRead)) return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    std::vector<BYTE> bytes;
    if (!ReadAll(file.get(), &bytes)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (DecodeWave(bytes, decoded) || DecodeMp3(bytes, decoded)) return S_OK;
    return VFW_E_UNSUPPORTED_STREAM;
}

}  // namespace platform::dshow
