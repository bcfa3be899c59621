// Sound objects driven by their time lines, alone and in the started lists
// of slides, heard through the mixer.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <array>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <platform/sim_audio.h>

#include "read_back.h"
#include "scene/document/writer/kv_iof_w.h"
#include "scene/render/current_device.h"
#include "scene/render/render_fixture.h"
#include "scene/render/view_context.h"
#include "scene/resources/kv_docresmanager.h"
#include "scene/slideshow/kv_slideshow_light.h"
#include "sound/direct_sound.h"
#include "sound/kv_mp3_constructor.h"
#include "sound/kv_sound.h"
#include "sound/kv_wav_constructor.h"
#include "sound/support/sound_files.h"

namespace {

using sound_test::Bytes;
using sound_test::LevelWave;

constexpr int kRate = 8000;

// Left and right of the next few frames.
std::pair<float, float> HeardNow()
{
    std::vector<float> mixed(8);
    platform::sim::PullMixedAudio(mixed.data(), 4, kRate);
    return {mixed[0], mixed[1]};
}

void Play(double seconds)
{
    std::vector<float> mixed(2 * static_cast<size_t>(seconds * kRate));
    platform::sim::PullMixedAudio(mixed.data(), mixed.size() / 2, kRate);
}

// An MP3 object's document holding a song of level 0.5.
void StoreSong(KV_MP3_Constructor& mp3, const wchar_t* path, double seconds)
{
    const Bytes wave = LevelWave(0.5f, seconds);
    mp3.file.Assign(path, static_cast<DWORD>(wave.size()), wave.data());
}

// An MP3 object of such a song, shown in one interval of its time line
// (start, end, and shown fully from and to).
std::unique_ptr<KV_ABObj> SongInInterval(const wchar_t* path, double seconds, const std::array<float, 4>& interval)
{
    KV_MP3_Constructor mp3;
    StoreSong(mp3, path, seconds);
    mp3.TimeLine().mode.Value() = KV_TimeLineControl::kModeIntervals;
    EXPECT_TRUE(mp3.TimeLine().AddInterval(interval[0], interval[1], interval[2], interval[3]));
    return mp3.CreateObject();
}

// Frames from `first` to `last`, a tenth of a second apart, in which a song
// of level 0.5 is heard or not.
struct HeardSpan {
    int first, last;
    bool heard;
};

// Frames a tenth of a second apart from `first` to the end of the last span:
// the object's time line and clock at the frame's time, what is heard then,
// and a tenth of a second played.
void ExpectHeardInSpans(KV_ABObj& sound, int first, std::initializer_list<HeardSpan> spans)
{
    const int last = std::prev(spans.end())->last;
    std::vector<bool> heard(static_cast<size_t>(last) + 1);
    for (int frame = first; frame <= last; ++frame) {
        const float t = 0.1f * static_cast<float>(frame);
        sound.SetTimeLineTime(t);
        sound.Advance(t);
        heard[frame] = HeardNow().first > 0.25f;
        Play(0.1);
    }
    for (const HeardSpan& span : spans) {
        for (int frame = span.first; frame <= span.last; ++frame)
            EXPECT_EQ(heard[frame], span.heard) << "at " << 0.1f * static_cast<float>(frame) << " s";
    }
}

// The key of a new entry stored in the manager.
ResourceKey StoreEntry(KV_DocResManager& manager, const kv_string& name, const Bytes& bytes)
{
    const ResourceKey key{name, 1};
    ResourceEntry entry;
    entry.Assign(name, static_cast<DWORD>(bytes.size()), bytes.data());
    manager.Tables().entries[key].push_back(entry);
    return key;
}

// Sounds heard as they are, through the mix the test pulls.
void StartDirectSound()
{
    platform::sim::UseManualAudioPull();
    ASSERT_TRUE(InitDirectSound(nullptr));
    g_primarySoundBuffer->SetVolume(0);
}

class SoundObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartDirectSound();
        g_currentDocResManager = &manager_;
    }
    void TearDown() override { g_currentDocResManager = nullptr; }

    ResourceKey StoreEntry(const kv_string& name, const Bytes& bytes) { return ::StoreEntry(manager_, name, bytes); }

    static std::unique_ptr<KV_ABObj> ObjectOf(const KV_Sound_Ctrl& description) { return description.CreateObject(); }

    KV_DocResManager manager_;
};

TEST_F(SoundObjectTest, WavAlwaysShownLoopsAndStopsWhenDeactivated)
{
    KV_WAV_Constructor wav;
    wav.link.SetKey(StoreEntry(L"loop.wav", LevelWave(0.5f, 0.1)));
    const std::unique_ptr<KV_ABObj> sound = ObjectOf(wav);
    EXPECT_EQ(sound->GetKindCode(), 1);
    // Prepared at once: its length, and no fades.
    const KV_TimeLineControl& timeLine = sound->Description().TimeLine();
    EXPECT_EQ(timeLine.visibleRange.minimum.Value(), 10u);
    EXPECT_EQ(timeLine.visibleRange.maximum.Value(), 10u);
    EXPECT_EQ(timeLine.fadeIn.Value(), 0u);

    sound->Advance(0.0f);
    Play(0.35);
    EXPECT_NEAR(HeardNow().first, 0.5f, 1e-4);  // looped past its end
    sound->SetActive(0);
    EXPECT_EQ(HeardNow().first, 0.0f);
    sound->Advance(1.0f);  // inactive: not started again
    EXPECT_EQ(HeardNow().first, 0.0f);
}

TEST_F(SoundObjectTest, WavInIntervalsPlaysOnceWhileShownAndIsNotCutWhenHidden)
{
    KV_WAV_Constructor wav;
    wav.link.SetKey(StoreEntry(L"once.wav", LevelWave(0.5f, 0.1)));
    wav.TimeLine().mode.Value() = KV_TimeLineControl::kModeIntervals;
    ASSERT_TRUE(wav.TimeLine().AddInterval(1.0f, 2.0f, 1.0f, 2.0f));
    const std::unique_ptr<KV_ABObj> sound = ObjectOf(wav);
    auto* buffer = static_cast<KV_WAV_Constructor&>(sound->Description()).Buffer();
    ASSERT_NE(buffer, nullptr);

    sound->SetTimeLineTime(0.5f);
    sound->Advance(0.5f);
    EXPECT_EQ(HeardNow().first, 0.0f);
    sound->SetTimeLineTime(1.5f);
    sound->Advance(1.5f);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING});
    // Hidden while playing once: it plays on to its end, then stops.
    sound->SetTimeLineTime(2.5f);
    sound->Advance(2.5f);
    EXPECT_NEAR(HeardNow().first, 0.5f, 1e-4);
    Play(0.2);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
}

TEST_F(SoundObjectTest, WavLevelsAndTheMasterVolume)
{
    KV_WAV_Constructor wav;
    wav.link.SetKey(StoreEntry(L"levels.wav", LevelWave(0.5f, 0.1)));
    wav.volume.Value() = 60;   // -2000: a tenth
    wav.balance.Value() = 30;  // pan -2000: the right a tenth
    const std::unique_ptr<KV_ABObj> sound = ObjectOf(wav);
    auto* buffer = static_cast<KV_WAV_Constructor&>(sound->Description()).Buffer();
    LONG level = 0;
    buffer->GetVolume(&level);
    EXPECT_EQ(level, -2000);
    buffer->GetPan(&level);
    EXPECT_EQ(level, -2000);
    sound->Advance(0.0f);
    auto [left, right] = HeardNow();
    EXPECT_NEAR(left, 0.05f, 1e-5);
    EXPECT_NEAR(right, 0.005f, 1e-5);
    // The primary buffer as the master volume: "SoundVolume" 40 is -3000.
    g_primarySoundBuffer->SetVolume(-3000);
    std::tie(left, right) = HeardNow();
    EXPECT_NEAR(left, 0.05f * 0.031623f, 1e-5);
}

// The description a written record reads back as.
std::unique_ptr<KV_Sound_Ctrl> ThroughRecord(const KV_Sound_Ctrl& written)
{
    KV_IOF_W archive;
    written.Write(archive);
    bool endedExactly = false;
    std::unique_ptr<KV_ABObj_Constructor> read = ReadBack(archive.Bytes(), &endedExactly);
    EXPECT_TRUE(endedExactly);
    return std::unique_ptr<KV_Sound_Ctrl>(dynamic_cast<KV_Sound_Ctrl*>(read.release()));
}

// A damaged document's volume or balance beyond 100, even beyond the int
// range, acts as 100 in either kind's record.
TEST_F(SoundObjectTest, StoredLevelsBeyondTheirRangeActAsTheirEnd)
{
    struct Case {
        DWORD volume, balance;
        LONG wavVolume, wavPan;
        // The compressed sound's heard on a level of 0.5: volume 50 is
        // -2000, a tenth; balance 0 and 100 are -4000 and 4000, a hundredth
        // on the other side.
        float left, right;
    };
    const Case cases[] = {
        {0x7FFFFFFF, 0x80000000, 0, 5000, 0.005f, 0.5f},
        {0xFFFFFFFF, 0, 0, -5000, 0.5f, 0.005f},
        {50, 0x7FFFFFFF, -2500, 5000, 0.0005f, 0.05f},
    };
    const Bytes wave = LevelWave(0.5f, 1.2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.volume << " " << c.balance);
        KV_WAV_Constructor wav;
        wav.link.SetKey(StoreEntry(L"damaged.wav", wave));
        KV_MP3_Constructor mp3;
        mp3.file.Assign(L"C:\\Sounds\\damaged.wav", static_cast<DWORD>(wave.size()), wave.data());
        for (KV_Sound_Ctrl* written : std::initializer_list<KV_Sound_Ctrl*>{&wav, &mp3}) {
            written->volume.Value() = c.volume;
            written->balance.Value() = c.balance;
        }

        const std::unique_ptr<KV_ABObj> wavSound = ObjectOf(*ThroughRecord(wav));
        IDirectSoundBuffer8* buffer = static_cast<KV_WAV_Constructor&>(wavSound->Description()).Buffer();
        ASSERT_NE(buffer, nullptr);
        LONG level = 1;
        buffer->GetVolume(&level);
        EXPECT_EQ(level, c.wavVolume);
        buffer->GetPan(&level);
        EXPECT_EQ(level, c.wavPan);

        const std::unique_ptr<KV_ABObj> mp3Sound = ObjectOf(*ThroughRecord(mp3));
        mp3Sound->Advance(0.0f);
        const auto [left, right] = HeardNow();
        EXPECT_NEAR(left, c.left, 1e-6);
        EXPECT_NEAR(right, c.right, 1e-6);
    }
}

// The preview of a wave: the sound objects' picture, and with `play` the
// sound heard once from its start, here half a second of 440 Hz.
TEST_F(SoundObjectTest, WavImagePlaysTheSoundOnceFromItsStart)
{
    sound_test::WaveLayout layout;
    layout.rate = kRate;
    KV_WAV_Constructor wav;
    wav.link.SetKey(StoreEntry(L"tone.wav", sound_test::WaveFile(layout, sound_test::Pcm16(
                                                                             sound_test::Tone(440.0, kRate, 0.5)))));
    const ImageInfo picture = wav.GetImageInfo();
    ASSERT_NE(picture.link, nullptr);
    EXPECT_EQ(wav.GetImage(false).link, picture.link);
    EXPECT_EQ(wav.Buffer(), nullptr);  // nothing prepared or heard without `play`
    EXPECT_EQ(HeardNow().first, 0.0f);

    // Left of the next seconds of the mix.
    const auto heard = [](double seconds) {
        std::vector<float> mixed(2 * static_cast<size_t>(seconds * kRate));
        platform::sim::PullMixedAudio(mixed.data(), mixed.size() / 2, kRate);
        std::vector<float> left(mixed.size() / 2);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = mixed[2 * i];
        return left;
    };
    const ImageInfo shown = wav.GetImage(true);
    EXPECT_EQ(shown.link, picture.link);
    EXPECT_EQ(shown.scale, picture.scale);
    ASSERT_NE(wav.Buffer(), nullptr);
    EXPECT_NEAR(sound_test::ZeroCrossingHertz(heard(0.3), kRate), 440.0, 5.0);

    // Again while it plays: from the start, so it is heard past the end of
    // the first playing, then it ends.
    wav.GetImage(true);
    DWORD played = 1;
    wav.Buffer()->GetCurrentPosition(&played, nullptr);
    EXPECT_EQ(played, 0u);
    const std::vector<float> again = heard(0.45);
    EXPECT_NEAR(sound_test::ZeroCrossingHertz({again.begin() + kRate / 4, again.end()}, kRate), 440.0, 5.0);
    heard(0.1);
    DWORD status = 1;
    wav.Buffer()->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(HeardNow().first, 0.0f);
}

TEST_F(SoundObjectTest, WavWithoutStoredEntryOrWithBrokenDataStaysSilent)
{
    KV_WAV_Constructor missing;
    missing.link.SetKey({L"C:\\nowhere.wav", 9});
    KV_WAV_Constructor broken;
    broken.link.SetKey(StoreEntry(L"broken.wav", {'R', 'I', 'F', 'F', 1, 0, 0, 0}));
    for (KV_WAV_Constructor* wav : {&missing, &broken}) {
        const std::unique_ptr<KV_ABObj> sound = ObjectOf(*wav);
        EXPECT_EQ(static_cast<KV_WAV_Constructor&>(sound->Description()).Buffer(), nullptr);
        sound->Advance(0.0f);
        sound->SetActive(0);
        EXPECT_EQ(HeardNow().first, 0.0f);
    }
}

TEST_F(SoundObjectTest, CopiesShareTheBuffer)
{
    KV_WAV_Constructor wav;
    wav.link.SetKey(StoreEntry(L"shared.wav", LevelWave(0.5f, 0.1)));
    ASSERT_TRUE(wav.CreateBuffer());
    const std::unique_ptr<KV_Sound_Ctrl> copy = wav.Clone();
    EXPECT_EQ(static_cast<KV_WAV_Constructor&>(*copy).Buffer(), wav.Buffer());
}

TEST_F(SoundObjectTest, CompressedSoundRestartsWhileShownAndTakesItsLevels)
{
    KV_MP3_Constructor mp3;
    StoreSong(mp3, L"C:\\Sounds\\restart.wav", 1.2);
    mp3.volume.Value() = 0;   // -4000: a hundredth
    mp3.balance.Value() = 100;  // +4000: the left a hundredth
    std::unique_ptr<KV_ABObj> sound = ObjectOf(mp3);
    const auto& prepared = static_cast<KV_MP3_Constructor&>(sound->Description());
    const kv_string copy = prepared.TempPath();
    EXPECT_TRUE(PathFileExistsW(copy.c_str()));
    // Whole seconds of the file, in hundredths.
    EXPECT_EQ(sound->Description().TimeLine().visibleRange.minimum.Value(), 100u);
    EXPECT_EQ(HeardNow().first, 0.0f);  // stopped once prepared

    sound->Advance(0.0f);
    auto [left, right] = HeardNow();
    EXPECT_NEAR(left, 0.5f * 0.01f * 0.01f, 1e-6);
    EXPECT_NEAR(right, 0.5f * 0.01f, 1e-6);
    Play(1.3);
    sound->Advance(1.3f);  // at its end: stopped
    EXPECT_EQ(HeardNow().second, 0.0f);
    sound->Advance(1.4f);  // still shown: from the start again
    EXPECT_NEAR(HeardNow().second, 0.005f, 1e-6);

    sound.reset();
    EXPECT_FALSE(PathFileExistsW(copy.c_str()));
}

// In intervals, it starts when its time line shows it and stops, mid-file,
// when the time line hides it.
TEST_F(SoundObjectTest, CompressedSoundStopsWhenItsTimeLineHidesIt)
{
    const std::unique_ptr<KV_ABObj> sound = SongInInterval(L"C:\\Sounds\\hidden.wav", 3.0, {1.0f, 2.0f, 1.0f, 2.0f});
    const struct {
        float t;
        float heard;
    } frames[] = {{0.5f, 0.0f}, {1.5f, 0.5f}, {1.9f, 0.5f}, {2.5f, 0.0f}};
    for (const auto& frame : frames) {
        sound->SetTimeLineTime(frame.t);
        sound->Advance(frame.t);
        EXPECT_NEAR(HeardNow().first, frame.heard, 1e-6) << frame.t << " s";
        Play(0.1);
    }
}

// Shown from 2 to 2.5 s between fades of 1 and 1.5 s: quiet while it
// fades in, sings its 1 s song from 2 s on into the fade-out, and is not
// started again while it fades out.
TEST_F(SoundObjectTest, CompressedSoundStartsOnlyWhileShown)
{
    const std::unique_ptr<KV_ABObj> sound = SongInInterval(L"C:\\Sounds\\faded.wav", 1.0, {1.0f, 4.0f, 2.0f, 2.5f});
    ExpectHeardInSpans(*sound, 10, {{10, 19, false}, {20, 28, true}, {31, 40, false}});
}

// Its document shows it for 4 to 5 s between half-second fades and hides
// it for a second. Prepared, it is shown as long as its 2 s song, with no
// fades: it sings from its first shown frame, and from the song's end it
// is quiet until the cycle shows it again, 1.2 s later.
TEST_F(SoundObjectTest, CompressedSoundIsShownForItsSongsLengthWithoutFades)
{
    KV_MP3_Constructor mp3;
    StoreSong(mp3, L"C:\\Sounds\\song.wav", 2.0);
    KV_TimeLineControl& timeLine = mp3.TimeLine();
    timeLine.mode.Value() = KV_TimeLineControl::kModeCycle;
    timeLine.visibleRange.minimum.Value() = 400;
    timeLine.visibleRange.maximum.Value() = 500;
    const std::unique_ptr<KV_ABObj> sound = ObjectOf(mp3);
    // Frame 1 fades in, taking no time; frame 2 shows it for the song's 2 s.
    ExpectHeardInSpans(*sound, 1, {{2, 20, true}, {23, 34, false}, {37, 40, true}});
}

TEST_F(SoundObjectTest, CompressedSoundWithNothingToPlayIsSilentAndLeavesForeignFiles)
{
    // Stored by path in the temporary folder, not embedded: its own file is never deleted.
    const std::wstring original = sound_test::WriteTemporaryFile(L"user-sound.wav", LevelWave(0.5f, 0.1));
    KV_MP3_Constructor byPath;
    byPath.file.Assign(original, 0, nullptr);
    KV_MP3_Constructor missing;
    missing.file.Assign(L"C:\\gone\\missing.mp3", 0, nullptr);
    for (KV_MP3_Constructor* mp3 : {&byPath, &missing}) {
        const std::unique_ptr<KV_ABObj> sound = ObjectOf(*mp3);
        sound->Advance(0.0f);
        sound->SetActive(0);
    }
    EXPECT_TRUE(PathFileExistsW(original.c_str()));
    EXPECT_EQ(HeardNow().first, 0.0f);
}

// Sound objects in the started lists of a show's slides, on a small device.
class SlideSoundTest : public render_test::RenderTest {
protected:
    SlideSoundTest() : RenderTest(64, 64) {}
    void SetUp() override
    {
        RenderTest::SetUp();
        StartDirectSound();
        g_currentRenderContext = &context_;
        g_currentDocResManager = &manager_;
    }
    void TearDown() override
    {
        show_.InvalidateDeviceObjects();
        g_currentDocResManager = nullptr;
        g_currentRenderContext = nullptr;
        g_renderTargetSizeStack.clear();
        RenderTest::TearDown();
    }

    // A tenth of a second of one level.
    std::unique_ptr<KV_WAV_Constructor> Wave(const kv_string& name, float level)
    {
        auto wav = std::make_unique<KV_WAV_Constructor>();
        wav->link.SetKey(StoreEntry(manager_, name, LevelWave(level, 0.1)));
        return wav;
    }

    // A built slide of one second each of fade in, hold and fade out, which
    // starts and stops the sound.
    void AddSlide(std::unique_ptr<KV_WAV_Constructor> sound)
    {
        auto* slide = new KV_SlideContainer;
        slide->hold.Value() = 1;
        slide->light = CountedRef<KV_2D_Light>(new KV_2D_Light);
        slide->startedDescriptions.push_back(std::move(sound));
        show_.slides.emplace_back(slide);
        slide->Build();
    }

    ViewContext context_;
    KV_DocResManager manager_;
    KV_SlideShow_Light show_;
};

// The first slide's sound is always shown, so it loops; the second's time
// line cycles, so it rings once whenever it is shown and is quiet for the
// second it is hidden. Leaving a slide stops its sound, whether it loops or
// not.
TEST_F(SlideSoundTest, EnteringASlideStartsItsSoundsAndLeavingItStopsThem)
{
    AddSlide(Wave(L"slide-loop.wav", 0.5f));
    std::unique_ptr<KV_WAV_Constructor> once = Wave(L"slide-once.wav", 0.25f);
    KV_TimeLineControl& timeLine = once->TimeLine();
    timeLine.mode.Value() = KV_TimeLineControl::kModeCycle;
    timeLine.invisibleRange.minimum.Value() = 100;
    timeLine.invisibleRange.maximum.Value() = 100;
    AddSlide(std::move(once));

    struct Frame {
        float t;
        float heard;
        double thenPlayed;  // seconds
    };
    const Frame frames[] = {
        {0.0f, 0.5f, 0.35}, {1.0f, 0.5f, 0.0},  // past its end: looped
        {2.05f, 0.0f, 0.0},                     // the second slide; cycling: fading in
        {2.1f, 0.25f, 0.2}, {2.3f, 0.0f, 0.0},  // shown: once, to its end
        {2.4f, 0.0f, 0.0},  {3.45f, 0.0f, 0.0}, // hidden for a second
        {3.5f, 0.25f, 0.0},                     // shown again
        {5.1f, 0.5f, 0.0},                      // the first slide again, alone
    };
    for (const Frame& frame : frames) {
        show_.FrameMove(frame.t);
        EXPECT_NEAR(HeardNow().first, frame.heard, 1e-4) << frame.t << " s";
        Play(frame.thenPlayed);
    }
    EXPECT_EQ(show_.CurrentSlide(), show_.slides[0].Get());
}

} // namespace
