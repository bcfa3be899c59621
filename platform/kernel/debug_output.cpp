// OutputDebugStringW: stderr stands in for the debugger.
#include <windows.h>

#include <cstdio>
#include <string>

#include <platform/unicode.h>

extern "C" void WINAPI OutputDebugStringW(LPCWSTR text) {
    if (text == nullptr) return;
    const std::string bytes = platform::Utf8FromWide(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}
