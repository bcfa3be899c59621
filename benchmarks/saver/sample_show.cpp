#include "saver/sample_show.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "scene/document/scene_document.h"

namespace saver_benchmark {
namespace {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::vector<Slide> ReadSlides() {
    const SceneDocument document = LoadSceneDocument();
    std::vector<Slide> slides;
    for (const CountedRef<KV_SlideContainer>& slide : document.root->slides) {
        std::string name = std::to_string(slides.size() + 1);
        if (const KV_2D_Light* light = slide->GetLight()) name += " " + ClassName(typeid(*light));
        const auto& objects = slide->drawnDescriptions.empty() ? slide->startedDescriptions : slide->drawnDescriptions;
        if (!objects.empty()) name += ", " + ClassName(typeid(*objects.front()));
        slides.push_back({name, static_cast<double>(slide->fadeIn.Value()), static_cast<double>(slide->hold.Value()),
                          static_cast<double>(slide->fadeOut.Value())});
    }
    return slides;
}

}  // namespace

const std::vector<Slide>& SampleSlides() {
    static const std::vector<Slide> slides = ReadSlides();
    return slides;
}

double ShowSeconds() {
    double seconds = 0;
    for (const Slide& slide : SampleSlides()) seconds += slide.in + slide.hold + slide.out;
    return seconds;
}

size_t SlideAt(double showSeconds) {
    double left = std::fmod(std::max(showSeconds, 0.0), ShowSeconds());
    const std::vector<Slide>& slides = SampleSlides();
    for (size_t s = 0; s < slides.size(); ++s) {
        left -= slides[s].in + slides[s].hold + slides[s].out;
        if (left < 0) return s;
    }
    return slides.size() - 1;
}

std::optional<double> ShowStart(const std::vector<double>& frameSeconds) {
    constexpr size_t kFirstFrames = 20;
    if (frameSeconds.size() < kFirstFrames) return std::nullopt;
    size_t start = 1;
    for (size_t i = 1; i < kFirstFrames; ++i) {
        if (frameSeconds[i] - frameSeconds[i - 1] > frameSeconds[start] - frameSeconds[start - 1]) start = i;
    }
    // The first slide is fully shown at once, as if its fade in had passed.
    return frameSeconds[start] - SampleSlides().front().in;
}

}  // namespace saver_benchmark
