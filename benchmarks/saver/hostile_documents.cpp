#include "saver/hostile_documents.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "effects/lights/matrix_code_light.h"
#include "effects/screenfx/waterfall_fx.h"
#include "effects/screenfx/waves_fx.h"
#include "particles/generators/firework.h"
#include "particles/objects3d/kv_3d_in_2d_array_constructor.h"
#include "particles/objects3d/kv_butterfly_constructor.h"
#include "particles/objects3d/kv_clock_constructor.h"
#include "scene/document/kv_iof_r.h"
#include "scene/document/scene_document.h"
#include "scene/document/writer/kv_iof_w.h"
#include "scene/document/writer/scene_document_writer.h"
#include "scene/resources/kv_docresmanager.h"
#include "scene/slideshow/kv_slideshow_light.h"

namespace saver_benchmark {
namespace {

using Bytes = std::vector<BYTE>;
using Description = std::unique_ptr<KV_ABObj_Constructor>;

// Long enough that the slide still shows when the key comes at 30 s.
constexpr unsigned kLongHold = 120;

template <typename Kind>
bool Holds(const KV_SlideContainer& slide) {
    for (const Description& description : slide.drawnDescriptions) {
        if (dynamic_cast<const Kind*>(description.get())) return true;
    }
    return false;
}

template <typename Kind>
Kind* First(KV_SlideContainer& slide) {
    for (const Description& description : slide.drawnDescriptions) {
        if (auto* kind = dynamic_cast<Kind*>(description.get())) return kind;
    }
    return nullptr;
}

// The sample slide that draws an object of that kind.
template <typename Kind>
CountedRef<KV_SlideContainer> SampleSlideWith(const KV_SlideShow_Light& show) {
    for (const CountedRef<KV_SlideContainer>& slide : show.slides) {
        if (Holds<Kind>(*slide)) return slide;
    }
    throw std::runtime_error("the sample scene has no slide of that kind");
}

template <typename Light>
CountedRef<KV_SlideContainer> SampleSlideOfLight(const KV_SlideShow_Light& show) {
    for (const CountedRef<KV_SlideContainer>& slide : show.slides) {
        if (dynamic_cast<const Light*>(slide->GetLight())) return slide;
    }
    throw std::runtime_error("the sample scene has no slide of that layer");
}

// Another description like this one, as the document would hold a copy:
// written and read back.
template <typename Kind>
std::unique_ptr<Kind> Copy(const Kind& description) {
    KV_IOF_W out;
    description.Write(out);
    ResourceBuffer buffer(out.Bytes().data(), out.Bytes().size());
    KV_IOF_R<ResourceBuffer> in(buffer);
    std::unique_ptr<KV_ABObj_Constructor> read = KV_ABObj_Constructor::ReadNew(in);
    auto* kind = dynamic_cast<Kind*>(read.get());
    if (!kind) throw std::runtime_error("a description did not read back");
    read.release();
    return std::unique_ptr<Kind>(kind);
}

void SetTiming(KV_SlideContainer& slide, unsigned fadeIn, unsigned hold, unsigned fadeOut) {
    slide.fadeIn.SetValue(fadeIn);
    slide.hold.SetValue(hold);
    slide.fadeOut.SetValue(fadeOut);
}

// A new slide over the same picture as the given one, without objects.
CountedRef<KV_SlideContainer> SlideOverPictureOf(const KV_SlideContainer& like, unsigned seconds) {
    CountedRef<KV_SlideContainer> slide(new KV_SlideContainer);
    slide->light = CountedRef<KV_2D_Light>(new KV_2D_Light);
    slide->light->pictureLink.SetKey(like.GetLight()->pictureLink.Key());
    SetTiming(*slide, 1, seconds - 2, 1);
    return slide;
}

// The show reduced to these slides, written.
Bytes ShowOfSlides(SceneDocument& document, std::vector<CountedRef<KV_SlideContainer>> slides) {
    document.root->slides = std::move(slides);
    return WriteSceneDocument(*document.root, *document.manager);
}

// The one slide, shown until well after the key.
Bytes ShowOf(SceneDocument& document, const CountedRef<KV_SlideContainer>& slide) {
    SetTiming(*slide, 1, kLongHold, 1);
    return ShowOfSlides(document, {slide});
}

ResourceKey StoreInDocument(KV_DocResManager& manager, const kv_string& name, const Bytes& bytes) {
    ResourceEntry entry;
    entry.Assign(name, static_cast<DWORD>(bytes.size()), bytes.data());
    const KV_FileLink3 link = KV_FileLink3::FromEntry(entry);
    manager.Tables().entries[link.Key()].push_back(entry);
    return link.Key();
}

std::string ParticleEffectText() {
    std::ifstream in(std::string(SAVER_EFFECTS_DIR) + "/particle_generator.fx", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.empty()) throw std::runtime_error("cannot read particle_generator.fx");
    return text;
}

// The text from "technique <name>" to the next technique or the end.
std::pair<size_t, size_t> TechniqueSpan(const std::string& effect, const std::string& name) {
    const size_t begin = effect.find("technique " + name + "\n");
    if (begin == std::string::npos) throw std::runtime_error("no technique " + name);
    const size_t next = effect.find("\ntechnique ", begin + 1);
    return {begin, next == std::string::npos ? effect.size() : next + 1};
}

// The composite "Main" with every pixel running a loop of 100,000 steps
// before it is written.
std::string LoopingMainEffect() {
    std::string effect = ParticleEffectText();
    const auto [begin, end] = TechniqueSpan(effect, "Main");
    const std::string written = "    fragColour = vec4(lit * (1.0 - core.a) + core.rgb, 1.0);";
    const size_t at = effect.find(written, begin);
    if (at == std::string::npos || at > end) throw std::runtime_error("Main writes its pixel otherwise");
    effect.insert(at, "    for (int i = 0; i < 100000; ++i) lit = fract(lit * 1.0001 + core.rgb * 0.0001);\n");
    return effect;
}

// The sparks' mask technique with its one pass drawn 1,024 times.
std::string ManyPassEffect() {
    std::string effect = ParticleEffectText();
    const auto [begin, end] = TechniqueSpan(effect, "BlendMask_Max");
    const size_t firstPass = effect.find("    pass ", begin);
    const std::string pass = effect.substr(firstPass, end - firstPass);
    std::string passes;
    for (int i = 0; i < 1024; ++i) passes += pass;
    effect.replace(firstPass, end - firstPass, passes);
    return effect;
}

// The night slide with its fireworks drawn through the given effect text,
// stored in the document.
Bytes FireworksThroughStoredEffect(const std::string& effect) {
    SceneDocument document = LoadSceneDocument();
    const CountedRef<KV_SlideContainer> slide = SampleSlideWith<KV_Firework>(*document.root);
    const ResourceKey stored =
        StoreInDocument(*document.manager, L"fireworks.fx", Bytes(effect.begin(), effect.end()));
    for (const Description& description : slide->drawnDescriptions) {
        if (auto* firework = dynamic_cast<KV_Firework*>(description.get())) firework->effectLink.SetKey(stored);
    }
    return ShowOf(document, slide);
}

// The night slide with its first firework copied until there are that many.
Bytes ManyFireworks(unsigned count, unsigned sparks, unsigned sparkSize) {
    SceneDocument document = LoadSceneDocument();
    const CountedRef<KV_SlideContainer> slide = SampleSlideWith<KV_Firework>(*document.root);
    KV_FireworkSimple& model = *First<KV_FireworkSimple>(*slide);
    if (sparks != 0) {
        model.sparkCount.Value() = sparks;
        model.sparkSize.Value() = sparkSize;
    }
    std::vector<Description> fireworks;
    for (unsigned i = 0; i < count; ++i) fireworks.push_back(Copy(model));
    slide->drawnDescriptions = std::move(fireworks);
    return ShowOf(document, slide);
}

// A mesh of that many faces, each a flat disc of that many corners (the
// reader takes a face of any number of corners and draws it as a fan), as
// .x text.
Bytes DiscsMesh(int faces, int corners) {
    const int vertices = faces * corners;
    std::string x = "xof 0303txt 0032\nMesh {\n " + std::to_string(vertices) + ";\n";
    std::string uv = " MeshTextureCoords {\n  " + std::to_string(vertices) + ";\n";
    for (int v = 0; v < vertices; ++v) {
        const double angle = 2 * 3.14159265358979 * (v % corners) / corners;
        const double cx = (v / corners) % 20 * 3 - 30, cy = (v / corners) / 20 * 6 - 30;
        const char* end = v + 1 == vertices ? ";;\n" : ";,\n";
        x += " " + std::to_string(cx + 3 * std::cos(angle)) + ";" + std::to_string(cy + 3 * std::sin(angle)) + ";0.0" +
             end;
        uv += "  " + std::to_string(0.5 + 0.5 * std::cos(angle)) + ";" + std::to_string(0.5 + 0.5 * std::sin(angle)) +
              end;
    }
    x += " " + std::to_string(faces) + ";\n";
    for (int f = 0; f < faces; ++f) {
        x += " " + std::to_string(corners) + ";";
        for (int c = 0; c < corners; ++c) x += std::to_string(f * corners + c) + (c + 1 < corners ? "," : ";");
        x += f + 1 < faces ? ",\n" : ";\n";
    }
    x += uv + " }\n}\n";
    return Bytes(x.begin(), x.end());
}

// One raw deflate block of an MSZIP stream, its window starting with the
// history given.
Bytes DeflateBlock(const std::string& text, const std::string& history) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflate");
    if (!history.empty())
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(history.data()),
                             static_cast<uInt>(history.size()));
    Bytes out(deflateBound(&stream, static_cast<uLong>(text.size())) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

void AppendLittleEndian(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void AppendMszipBlock(Bytes& out, size_t size, const Bytes& packed) {
    AppendLittleEndian(out, static_cast<uint32_t>(size), 2);
    AppendLittleEndian(out, static_cast<uint32_t>(packed.size() + 2), 2);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.end());
}

// A compressed .x text file whose mesh claims about 3.2 GB of vertices
// once inflated: blocks of 32 KB of the same vertex lines, each packed
// against the one before into a few bytes.
Bytes InflatingMesh() {
    constexpr size_t kBlock = 32768, kBlocks = 97000;
    const std::string line = "0.00;0.00;0.0;,\n";  // 16 bytes: blocks hold whole lines
    std::string lines;
    while (lines.size() < kBlock) lines += line;
    const uint64_t inflated = uint64_t{kBlock} * kBlocks;
    std::string first = "Mesh {\n " + std::to_string(inflated / line.size()) + ";\n";
    first.resize((first.size() + line.size() - 1) / line.size() * line.size(), ' ');
    first += lines.substr(0, kBlock - first.size());

    Bytes file;
    const std::string header = "xof 0303tzip0032";
    file.insert(file.end(), header.begin(), header.end());
    AppendLittleEndian(file, static_cast<uint32_t>(inflated + header.size()), 4);
    AppendMszipBlock(file, kBlock, DeflateBlock(first, ""));
    const Bytes repeated = DeflateBlock(lines, lines);
    for (size_t i = 1; i < kBlocks; ++i) AppendMszipBlock(file, kBlock, repeated);
    return file;
}

// The 3D objects' slide with its leaves drawn with that mesh, that many at
// that drift size.
Bytes LeavesOf(const Bytes& mesh, unsigned count, unsigned size) {
    SceneDocument document = LoadSceneDocument();
    const CountedRef<KV_SlideContainer> slide = SampleSlideWith<KV_3D_in_2D_array_Constructor>(*document.root);
    auto leaves = Copy(*First<KV_3D_in_2D_array_Constructor>(*slide));
    leaves->mesh.Assign(L"leaf.x", static_cast<DWORD>(mesh.size()), mesh.data());
    leaves->instanceCount.Value() = count;
    leaves->drift.size.Value() = size;
    slide->drawnDescriptions.clear();
    slide->drawnDescriptions.push_back(std::move(leaves));
    return ShowOf(document, slide);
}

// 1,024 each of the leaves, the butterflies and the clocks at size 2,500,
// one kind a slide for ten seconds each.
Bytes MeshCrowds() {
    constexpr unsigned kCount = 1024, kSize = 2500, kSeconds = 10;
    SceneDocument document = LoadSceneDocument();
    const CountedRef<KV_SlideContainer> sample = SampleSlideWith<KV_3D_in_2D_array_Constructor>(*document.root);
    std::vector<CountedRef<KV_SlideContainer>> slides;
    auto leaves = Copy(*First<KV_3D_in_2D_array_Constructor>(*sample));
    leaves->instanceCount.Value() = kCount;
    leaves->drift.size.Value() = kSize;
    auto butterflies = Copy(*First<KV_ButterflyConstructor>(*sample));
    auto clocks = Copy(*First<KV_ClockConstructor>(*sample));
    for (KV_3D_Obj_Ctrl* crowd : {static_cast<KV_3D_Obj_Ctrl*>(butterflies.get()),
                                  static_cast<KV_3D_Obj_Ctrl*>(clocks.get())}) {
        crowd->instanceCount.Value() = kCount;
        crowd->size.Value() = kSize;
    }
    std::vector<Description> kinds;
    kinds.push_back(std::move(leaves));
    kinds.push_back(std::move(butterflies));
    kinds.push_back(std::move(clocks));
    for (Description& kind : kinds) {
        CountedRef<KV_SlideContainer> slide = SlideOverPictureOf(*sample, kSeconds);
        slide->drawnDescriptions.push_back(std::move(kind));
        slides.push_back(slide);
    }
    return ShowOfSlides(document, std::move(slides));
}

// 200 copies of the sample's waves on one slide, then 8 copies of its
// waterfall of 256 layers on another, fifteen seconds each.
Bytes ScreenEffectCrowds() {
    constexpr unsigned kSeconds = 15;
    SceneDocument document = LoadSceneDocument();
    const CountedRef<KV_SlideContainer> wavesSample = SampleSlideWith<KV_WavesFX>(*document.root);
    const CountedRef<KV_SlideContainer> waterfallSample = SampleSlideWith<KV_WaterfallFX>(*document.root);
    CountedRef<KV_SlideContainer> waves = SlideOverPictureOf(*wavesSample, kSeconds);
    for (int i = 0; i < 200; ++i) waves->drawnDescriptions.push_back(Copy(*First<KV_WavesFX>(*wavesSample)));
    CountedRef<KV_SlideContainer> waterfalls = SlideOverPictureOf(*waterfallSample, kSeconds);
    KV_WaterfallFX& model = *First<KV_WaterfallFX>(*waterfallSample);
    model.layerCount.SetValue(256);
    for (int i = 0; i < 8; ++i) waterfalls->drawnDescriptions.push_back(Copy(model));
    return ShowOfSlides(document, {waves, waterfalls});
}

Bytes GlyphSparkles() {
    SceneDocument document = LoadSceneDocument();
    const CountedRef<KV_SlideContainer> slide = SampleSlideOfLight<KV_MatrixCodeLight>(*document.root);
    static_cast<KV_MatrixCodeLight*>(slide->GetLight())->sparkleCount.SetValue(0x7FFFFFFF);
    return ShowOf(document, slide);
}

void WriteToBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A picture of one colour, which deflate packs about a thousand to one.
Bytes FlatPng(UINT side, DWORD bgr) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png");
    }
    png_set_write_fn(png, &out, WriteToBytes, nullptr);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    Bytes row(size_t{side} * 4);
    for (size_t x = 0; x < side; ++x) {
        row[x * 4] = BYTE(bgr);
        row[x * 4 + 1] = BYTE(bgr >> 8);
        row[x * 4 + 2] = BYTE(bgr >> 16);
        row[x * 4 + 3] = 0xFF;
    }
    for (UINT y = 0; y < side; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Eight slides, each showing a picture of 8,192 x 8,192 that the document
// stores; every one is decoded when the document is read.
Bytes HugePictures() {
    constexpr int kPictures = 8;
    SceneDocument document = LoadSceneDocument();
    const CountedRef<KV_SlideContainer> sample = document.root->slides.front();
    std::vector<CountedRef<KV_SlideContainer>> slides;
    for (int i = 0; i < kPictures; ++i) {
        CountedRef<KV_SlideContainer> slide = SlideOverPictureOf(*sample, 6);
        const Bytes picture = FlatPng(8192, 0x203040u + 0x101010u * static_cast<DWORD>(i));
        slide->light->pictureLink.SetKey(
            StoreInDocument(*document.manager, L"huge" + std::to_wstring(i) + L".png", picture));
        slides.push_back(slide);
    }
    return ShowOfSlides(document, std::move(slides));
}

}  // namespace

const std::vector<HostileDocument>& HostileDocuments() {
    static const std::vector<HostileDocument> documents = {
        {"firework, its effect stored with Main looping 100,000 times a pixel",
         [] { return FireworksThroughStoredEffect(LoopingMainEffect()); }},
        {"1,024 falling leaves of a 200-face mesh (faces of 300 corners), drift size 2,500",
         [] { return LeavesOf(DiscsMesh(200, 300), 1024, 2500); }},
        {"glyph columns, sparkle count 2^31 - 1", [] { return GlyphSparkles(); }},
        {"64 fireworks of 16,384 sparks of 640 px", [] { return ManyFireworks(64, 16384, 640); }},
        {"1,024 leaves, butterflies, clocks of size 2,500 (10 s each)", [] { return MeshCrowds(); }},
        {"200 waves on a slide, 8 waterfalls of 256 layers (15 s each)", [] { return ScreenEffectCrowds(); }},
        {"firework, a mask technique of 1,024 passes", [] { return FireworksThroughStoredEffect(ManyPassEffect()); }},
        {"compressed .x mesh inflating to 3.2 GB", [] { return LeavesOf(InflatingMesh(), 40, 70); }},
        {"eight stored 8,192 x 8,192 pictures", [] { return HugePictures(); }},
        {"200 copies of the sample's firework", [] { return ManyFireworks(200, 0, 0); }},
    };
    return documents;
}

}  // namespace saver_benchmark
