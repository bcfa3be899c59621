#include "saver/document_copy.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>

namespace saver_benchmark {
namespace {

void Append(std::vector<uint8_t>& out, const void* bytes, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), begin, begin + size);
}

void AppendWords(std::vector<uint8_t>& out, std::initializer_list<uint16_t> words) {
    for (uint16_t word : words) Append(out, &word, sizeof word);
}

void AppendDwords(std::vector<uint8_t>& out, std::initializer_list<uint32_t> dwords) {
    for (uint32_t dword : dwords) Append(out, &dword, sizeof dword);
}

// A 32-bit .res file: the empty entry every such file starts with, then
// the document as the resource the saver loads (type "DDS", id 107).
std::vector<uint8_t> DocumentResFile(const std::vector<BYTE>& document) {
    std::vector<uint8_t> res;
    AppendDwords(res, {0, 32});
    AppendWords(res, {0xFFFF, 0, 0xFFFF, 0});
    AppendDwords(res, {0, 0, 0, 0});
    std::vector<uint8_t> names;
    AppendWords(names, {'D', 'D', 'S', 0, 0xFFFF, 107});
    AppendDwords(res, {static_cast<uint32_t>(document.size()), static_cast<uint32_t>(8 + names.size() + 16)});
    res.insert(res.end(), names.begin(), names.end());
    // Data version, memory flags and language (neutral), version, characteristics.
    AppendDwords(res, {0});
    AppendWords(res, {0x0030, 0});
    AppendDwords(res, {0, 0});
    res.insert(res.end(), document.begin(), document.end());
    res.resize((res.size() + 3) / 4 * 4, 0);
    return res;
}

}  // namespace

std::filesystem::path CopySaverWithDocument(const std::filesystem::path& saver, const std::vector<BYTE>& document,
                                            const std::filesystem::path& folder) {
    const std::filesystem::path copy = folder / "saver";
    std::filesystem::copy_file(saver, copy, std::filesystem::copy_options::overwrite_existing);
    const std::vector<uint8_t> res = DocumentResFile(document);
    std::ofstream(folder / "saver.res", std::ios::binary)
        .write(reinterpret_cast<const char*>(res.data()), static_cast<std::streamsize>(res.size()));
    return copy;
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

}  // namespace saver_benchmark
