// The saver on a real X display: the test window (/t) and full screen on
// two monitors (/s), where each device shows its frames in an X window from
// the thread that draws them (or from the main thread with
// SAVER_DEVICE_QUEUE=0). What the windows show on the display must be
// frames the devices drew, whole and upright; on a driver that cannot
// carry a device, the error box. Runs on an X display only
// (on_xvfb.sh), with the saver named by SAVER_BINARY; skipped elsewhere.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "host/captured_frame.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

// The splash has given way to the show by the first; the run ends after
// the second, which spans the first slide, its fade through black and the
// next slide's picture, however slow the machine: the frame loop sleeps
// 30 ms before each.
constexpr int kShowFrame = 20;
constexpr int kFrames = 300;
// Only a bound for a machine that stalls, for the whole run: the run ends
// on its frames, which take over four minutes under ASan on a loaded
// machine. Both cases fit in the test's time limit.
constexpr auto kRunAtMost = std::chrono::seconds(560);

struct Mode {
    const char* name;
    const char* argument;
    const char* monitors;  // SAVER_MONITORS, or none: the display's own screen
    // Each unit's window, by unit; where the window manager put it, if not placed.
    struct Window {
        int x, y, width, height;
        bool placed;
    };
    std::vector<Window> windows;
};

// The saver as a process of its own, ended at the latest with the test.
class SaverProcess {
public:
    // variables: NAME=value, besides the run's own.
    SaverProcess(const Mode& mode, const fs::path& captures, const std::vector<std::string>& variables = {}) {
        pid_ = fork();
        if (pid_ != 0) return;
        setenv("SAVER_CAPTURE_DIR", captures.c_str(), 1);
        setenv("SAVER_CAPTURE_FRAMES", std::to_string(kFrames).c_str(), 1);
        if (mode.monitors) setenv("SAVER_MONITORS", mode.monitors, 1);
        for (const std::string& variable : variables) putenv(strdup(variable.c_str()));
        const char* saver = std::getenv("SAVER_BINARY");
        execl(saver, saver, mode.argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    ~SaverProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Running() {
        int status = 0;
        if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return !status_;
    }
    std::optional<int> Ended(std::chrono::steady_clock::time_point deadline) {
        while (Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

fs::path FramePath(const fs::path& captures, size_t unit, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "unit%zu-frame%05d.png", unit, frame);
    return captures / name;
}

// The highest frame number of a unit written so far, from `from` on.
int LastFrame(const fs::path& captures, size_t unit, int from) {
    while (from + 1 < kFrames && fs::exists(FramePath(captures, unit, from + 1))) ++from;
    return from;
}

// Where that window shows on the display.
std::optional<XRectangle> ViewableWindow(Display* display, const Mode::Window& window) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<XRectangle> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == window.width && attributes.height == window.height &&
            (!window.placed || (attributes.x == window.x && attributes.y == window.y)))
            found = XRectangle{static_cast<short>(attributes.x), static_cast<short>(attributes.y),
                               static_cast<unsigned short>(attributes.width),
                               static_cast<unsigned short>(attributes.height)};
    }
    if (children) XFree(children);
    return found;
}

// The display's pixels in a rectangle of the root window, as a captured frame.
CapturedFrame Grab(Display* display, const XRectangle& area) {
    CapturedFrame frame;
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height,
                              AllPlanes, ZPixmap);
    if (!image) return frame;
    frame.width = area.width;
    frame.height = area.height;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            frame.rgb.insert(frame.rgb.end(), {static_cast<png_byte>(pixel >> 16), static_cast<png_byte>(pixel >> 8),
                                               static_cast<png_byte>(pixel)});
        }
    }
    XDestroyImage(image);
    return frame;
}

// Mean difference of every channel of every pixel, 0 to 255; the largest
// when the sizes differ.
double Difference(const CapturedFrame& a, const CapturedFrame& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int{a.rgb[i]} - int{b.rgb[i]});
    return sum / static_cast<double>(a.rgb.size());
}

class X11RunTest : public testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || std::string(driver) != "x11" || !std::getenv("SAVER_BINARY") || !display_)
            GTEST_SKIP() << "no X display or no saver";
        std::string pattern = (fs::temp_directory_path() / "saver-x11-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        captures_ = pattern;
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
        if (!captures_.empty()) fs::remove_all(captures_);
    }

    Display* display_ = XOpenDisplay(nullptr);
    fs::path captures_;
};

TEST_P(X11RunTest, EachWindowShowsTheFramesItsDeviceDrew) {
    const Mode& mode = GetParam();
    SaverProcess saver(mode, captures_);
    const auto deadline = std::chrono::steady_clock::now() + kRunAtMost;
    for (size_t unit = 0; unit < mode.windows.size(); ++unit) {
        // Once the show is bright (not the splash, not a fade through
        // black, which a window that shows nothing would match), what the
        // display shows is one of the frames drawn just before: the frame
        // queued last, or one of the few the device may still be behind.
        int before = kShowFrame;
        while (!(fs::exists(FramePath(captures_, unit, before)) &&
                 ReadCapturedFrame(FramePath(captures_, unit, before = LastFrame(captures_, unit, before)))
                         .MeanBrightness() > 40) &&
               saver.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::optional<XRectangle> window = ViewableWindow(display_, mode.windows[unit]);
        ASSERT_TRUE(window) << "unit " << unit << ": no window of its size and place on the display";
        const CapturedFrame shown = Grab(display_, *window);
        const int after = LastFrame(captures_, unit, before);
        ASSERT_LT(after + 1, kFrames) << "unit " << unit << ": the run ended before the show was bright";
        double nearest = std::numeric_limits<double>::max();
        for (int frame = std::max(0, before - 6); frame <= after; ++frame)
            nearest = std::min(nearest, Difference(shown, ReadCapturedFrame(FramePath(captures_, unit, frame))));
        EXPECT_LT(nearest, 2) << "unit " << unit << ": the display shows no frame among " << before - 6 << " to "
                              << after;
    }

    const std::optional<int> status = saver.Ended(deadline);
    ASSERT_TRUE(status.has_value()) << "the run did not end after its frames";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    for (size_t unit = 0; unit < mode.windows.size(); ++unit)
        EXPECT_TRUE(fs::exists(FramePath(captures_, unit, kFrames - 1))) << "unit " << unit;
}

// A driver below OpenGL 3.3 cannot carry the device, and the error box
// that says so reaches the display all the same.
TEST_F(X11RunTest, TheErrorBoxShowsOnADriverThatCannotCarryTheDevice) {
    const Mode testWindow{"TestWindow", "/t", nullptr, {{0, 0, 600, 400, false}}};
    // The box moves on every frame loop pass: a hundred paints, three
    // seconds at least, leave time to look at the display before the end.
    SaverProcess saver(testWindow, captures_, {"MESA_GL_VERSION_OVERRIDE=2.1", "SAVER_CAPTURE_FRAMES=100"});
    const auto deadline = std::chrono::steady_clock::now() + kRunAtMost;
    while (!fs::exists(captures_ / "window0-frame00005.png") && saver.Running() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::optional<XRectangle> window = ViewableWindow(display_, testWindow.windows[0]);
    ASSERT_TRUE(window) << "no test window on the display";
    const CapturedFrame shown = Grab(display_, *window);
    size_t white = 0;
    for (png_uint_32 y = 0; y < shown.height; ++y)
        for (png_uint_32 x = 0; x < shown.width; ++x) white += shown.Pixel(x, y) == 0xFFFFFF;
    // The box is 300 x 150, white but for its text.
    EXPECT_GT(white, 300u * 150 * 8 / 10);

    const std::optional<int> status = saver.Ended(deadline);
    ASSERT_TRUE(status.has_value()) << "the run did not end after its paints";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    EXPECT_FALSE(fs::exists(FramePath(captures_, 0, 0))) << "a device drew";
}

INSTANTIATE_TEST_SUITE_P(Modes, X11RunTest,
                         testing::Values(Mode{"TestWindow", "/t", nullptr, {{0, 0, 600, 400, false}}},
                                         Mode{"FullScreenOnTwoMonitors", "/s", "640x480,640x480+640+0",
                                              {{0, 0, 640, 480, true}, {640, 0, 640, 480, true}}}),
                         [](const testing::TestParamInfo<Mode>& info) { return info.param.name; });

}  // namespace
}  // namespace host_test
