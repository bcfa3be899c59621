// A driver's arguments are refused before any run: a saver that is not
// there, a library that cannot be read, a monitor count the drivers do
// not play, minutes that are not above 0, a layout that is no layout, or
// too few or too many of them.
#include "saver/driver_arguments.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name; {folder} stands for the fixture's folder
    const char* refusal;                 // in what is said; nullptr: accepted
};

class DriverArgumentsTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "driver-arguments-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        for (const char* file : {"saver", "plain", "libswap_log.so"}) std::ofstream(folder_ / file) << "x";
        chmod((folder_ / "saver").c_str(), 0755);
        chmod((folder_ / "plain").c_str(), 0644);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string InFolder(std::string argument) const {
        if (const size_t at = argument.find("{folder}"); at != std::string::npos)
            argument.replace(at, 8, folder_.string());
        return argument;
    }

    fs::path folder_;
};

// Read as a driver of "<saver> <libswap_log.so> [monitors] [minutes] [layout]" reads them.
TEST_P(DriverArgumentsTest, RefusesWhatNoRunCanUse) {
    const Case& c = GetParam();
    std::vector<std::string> words{"/somewhere/saver_soak_benchmark"};
    for (const std::string& argument : c.arguments) words.push_back(InFolder(argument));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());

    testing::internal::CaptureStderr();
    saver_benchmark::DriverArguments arguments(static_cast<int>(argv.size()), argv.data(), 2, 3,
                                               "<saver> <libswap_log.so> [monitors] [minutes] [layout]");
    const std::string saver = arguments.Program(1, "saver");
    const std::string library = arguments.File(2, "swap log library");
    const int monitors = arguments.Integer(3, "monitors", 1, 2, 0);
    const double minutes = arguments.Number(4, "minutes", 0, 30);
    const std::string layout = arguments.MonitorLayout(5, "640x480");
    const bool accepted = arguments.Accepted();
    const std::string said = testing::internal::GetCapturedStderr();

    if (!c.refusal) {
        EXPECT_TRUE(accepted) << said;
        EXPECT_EQ(said, "");
        EXPECT_EQ(saver, InFolder(c.arguments[0]));
        EXPECT_EQ(library, InFolder(c.arguments[1]));
        const auto given = [&](size_t index, const std::string& fallback) {
            return c.arguments.size() > index ? c.arguments[index] : fallback;
        };
        EXPECT_EQ(std::to_string(monitors), given(2, "0"));
        EXPECT_EQ(minutes, std::stod(given(3, "30")));
        EXPECT_EQ(layout, given(4, "640x480"));
        return;
    }
    EXPECT_FALSE(accepted);
    EXPECT_NE(said.find(std::string("saver_soak_benchmark: ") + InFolder(c.refusal)), std::string::npos) << said;
    EXPECT_NE(said.find("usage: saver_soak_benchmark <saver> <libswap_log.so> [monitors] [minutes] [layout]\n"),
              std::string::npos)
        << said;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, DriverArgumentsTest,
    testing::Values(
        Case{"Required", {"{folder}/saver", "{folder}/libswap_log.so"}, nullptr},
        Case{"All", {"{folder}/saver", "{folder}/libswap_log.so", "2", "0.5", "1920x1080,1280x1024+1920+0"}, nullptr},
        Case{"NoSaver", {"{folder}/absent", "{folder}/libswap_log.so"},
             "\"{folder}/absent\": no saver there (not an executable file)"},
        Case{"SaverNotExecutable", {"{folder}/plain", "{folder}/libswap_log.so"}, "\"{folder}/plain\": no saver"},
        Case{"SaverAFolder", {"{folder}", "{folder}/libswap_log.so"}, "\"{folder}\": no saver"},
        Case{"NoLibrary", {"{folder}/saver", "{folder}/absent.so"}, "\"{folder}/absent.so\": no swap log library"},
        Case{"ThreeMonitors", {"{folder}/saver", "{folder}/libswap_log.so", "3"},
             "\"3\": monitors must be a whole number from 1 to 2"},
        Case{"NoMonitors", {"{folder}/saver", "{folder}/libswap_log.so", "0"}, "\"0\": monitors must"},
        Case{"MonitorsNotANumber", {"{folder}/saver", "{folder}/libswap_log.so", "2x"}, "\"2x\": monitors must"},
        Case{"NoMinutes", {"{folder}/saver", "{folder}/libswap_log.so", "1", "0"},
             "\"0\": minutes must be a number above 0"},
        Case{"MinutesNotANumber", {"{folder}/saver", "{folder}/libswap_log.so", "1", "ten"}, "\"ten\": minutes must"},
        Case{"NoLayout", {"{folder}/saver", "{folder}/libswap_log.so", "1", "1", "1920x"},
             "\"1920x\": not a monitor layout"},
        Case{"TooFew", {"{folder}/saver"}, "1 argument(s), not 2 to 5"},
        Case{"TooMany", {"{folder}/saver", "{folder}/libswap_log.so", "1", "1", "640x480", "more"},
             "6 argument(s), not 2 to 5"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace

// A list of documents to play, as "1,4,9" among ten.
TEST(DriverArgumentListTest, TakesWholeNumbersInRangeSeparatedByCommas) {
    struct ListCase {
        const char* given;  // nullptr: not given
        std::vector<int> expected;
        bool accepted;
    };
    const ListCase cases[] = {
        {nullptr, {1, 2, 3}, true}, {"4", {4}, true},   {"1,4,10", {1, 4, 10}, true},
        {"", {}, false},            {"0", {}, false},   {"11", {}, false},
        {"1,,2", {}, false},        {"1,2,", {}, false}, {"1;2", {}, false},
    };
    for (const ListCase& c : cases) {
        std::vector<std::string> words{"hostile"};
        if (c.given) words.push_back(c.given);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        testing::internal::CaptureStderr();
        saver_benchmark::DriverArguments arguments(static_cast<int>(argv.size()), argv.data(), 0, 1, "[1,2,...]");
        const std::vector<int> list = arguments.IntegerList(1, "documents", 1, 10, {1, 2, 3});
        const bool accepted = arguments.Accepted();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(accepted, c.accepted) << (c.given ? c.given : "(none)") << ": " << said;
        if (c.accepted) {
            EXPECT_EQ(list, c.expected) << (c.given ? c.given : "(none)");
        } else {
            EXPECT_NE(said.find("documents must be whole numbers from 1 to 10"), std::string::npos) << said;
        }
    }
}
