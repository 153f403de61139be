// SPDX-License-Identifier: GPL-3.0-or-later
// The file device types against real GStreamer: fixtures made by the build (sox, GStreamer's
// encoders) and by the test (a MIDI file), sound recorded by a sink that writes raw samples.
#include "media/file_drivers.h"
#include "media/media_command.h"
#include "media/media_device.h"
#include "media/media_time.h"
#include "working_folder.h"
#include "x_windows.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

// tone.wav 1.5 s, and as A-law and IMA ADPCM; clip.avi, clip.mpg 2 s
const fs::path Fixtures = FILE_FIXTURES_DIR;
constexpr int CaptureRate = 8000; // the rate of tone.wav and of the recording

// Three quarter notes at 120 beats a minute: 1.5 s.
std::string MidiFile() {
    std::string track = {0, char(0xFF), 0x51, 3, 0x07, char(0xA1), 0x20}; // 500000 us a beat
    for (const char note : {60, 64, 67}) {
        track += {0, char(0x90), note, 100};              // on at once
        track += {char(0x83), 0x60, char(0x80), note, 0}; // off after 480 ticks
    }
    track += {0, char(0xFF), 0x2F, 0};
    const auto be32 = [](std::size_t n) {
        return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    };
    return "MThd" + be32(6) + std::string{0, 0, 0, 1, 1, char(0xE0)} + "MTrk" + be32(track.size()) +
           track;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Samples ToSamples(std::string_view bytes) {
    Samples samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8);
    }
    return samples;
}

// The samples of a 16-bit PCM wave file's "data" chunk.
Samples WaveData(const fs::path& path) {
    const std::string file = ReadAll(path);
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint32_t size = std::uint8_t(file[at + 4]) | std::uint8_t(file[at + 5]) << 8 |
                                   std::uint8_t(file[at + 6]) << 16 |
                                   std::uint32_t(std::uint8_t(file[at + 7])) << 24;
        if (file.compare(at, 4, "data") == 0) {
            return ToSamples(std::string_view(file).substr(at + 8, size));
        }
        at += 8 + size + size % 2;
    }
    return {};
}

// The same sound, sample for sample, give or take the rounding of a format conversion or the
// loss of a compressed encoding.
::testing::AssertionResult SameSound(const Samples& heard, const Samples& expected,
                                     int tolerance = 2) {
    if (heard.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << heard.size() << " samples heard, " << expected.size() << " expected";
    }
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (std::abs(heard[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "sample " << i << " is " << heard[i] << ", not " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

bool Audible(const Samples& samples) {
    return std::any_of(samples.begin(), samples.end(),
                       [](std::int16_t s) { return std::abs(s) > 300; });
}

// Asks the mode as the program's slow tick does until the device is no longer playing; a
// minute is far beyond any fixture's length.
TMPModes ModeAfterPlaying(TMediaPlayer& player) {
    for (int i = 0; i < 1200 && player.Mode() == mpPlaying; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return player.Mode();
}

void WaitForPosition(TMediaPlayer& player, std::uint32_t position) {
    for (int i = 0; i < 1200 && player.Position() < position && player.Mode() == mpPlaying; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A media system with the file devices, recording every sound into one raw file. The tests
// run without a display unless they ask for one.
class GstFileDeviceTest : public ::testing::Test {
protected:
    explicit GstFileDeviceTest(bool inRealTime = false) {
        if (const char* display = std::getenv("DISPLAY")) {
            display_ = display;
        }
        unsetenv("DISPLAY");
        // A file sink would start its file again at every seek.
        recording_ = open((folder.Path() / "out.raw").c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        AddFileDrivers(media, "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=" +
                                  std::to_string(CaptureRate) +
                                  ",channels=1 ! fdsink sync=" + (inRealTime ? "true" : "false") +
                                  " fd=" + std::to_string(recording_));
    }
    ~GstFileDeviceTest() override {
        player.Close();
        close(recording_);
        if (!display_.empty()) {
            setenv("DISPLAY", display_.c_str(), 1);
        }
    }

    void Open(TMPDeviceTypes type, const fs::path& file) {
        player.DeviceType = type;
        player.FileName = file.string();
        player.Open();
    }
    Samples Recorded() const { return ToSamples(ReadAll(folder.Path() / "out.raw")); }

    std::string display_; // restored afterwards
    int recording_;       // every sound, appended
    WorkingFolder folder;
    MediaSystem media;
    TMediaPlayer player{media};
};

// Played in real time, so that positions can be read on the way.
class GstFileDeviceRealTimeTest : public GstFileDeviceTest {
protected:
    GstFileDeviceRealTimeTest() : GstFileDeviceTest(true) {}
};

TEST_F(GstFileDeviceTest, EachKindPlaysToItsEndAndTheEndIsNoticed) {
    folder.Write("tune.mid", MidiFile());
    struct Case {
        TMPDeviceTypes Type;
        fs::path File;
        std::uint32_t LengthMs;
    } cases[] = {
        {dtWaveAudio, Fixtures / "tone.wav", 1500},
        {dtSequencer, folder.Path() / "tune.mid", 1500},
        {dtAVIVideo, Fixtures / "clip.avi", 2000},
        {dtAutoSelect, Fixtures / "clip.mpg", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.string());
        ASSERT_EQ(ftruncate(recording_, 0), 0);
        ASSERT_NO_THROW(Open(c.Type, c.File));
        player.SetTimeFormat(tfMilliseconds);
        EXPECT_EQ(player.Mode(), mpStopped);
        EXPECT_EQ(player.Position(), 0u);
        EXPECT_NEAR(double(player.Length()), c.LengthMs, 60);
        player.Play();
        EXPECT_EQ(player.Error(), meOk);
        EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
        EXPECT_EQ(player.NotifyValue(), nvSuccessful);
        EXPECT_EQ(player.Position(), player.Length());
        EXPECT_TRUE(Audible(Recorded()));
        player.Close();
    }
}

// Each MIDI file opened gets a synthesizer of its own, which loads the sound font anew: the
// files of a list all sound alike, whatever was opened and closed before them.
TEST_F(GstFileDeviceTest, EveryMidiFileOfARunSounds) {
    folder.Write("tune.mid", MidiFile());
    folder.Write("again.mid", MidiFile());
    Samples first;
    for (const auto& [type, file] : {std::pair{dtSequencer, folder.Path() / "tune.mid"},
                                     std::pair{dtSequencer, folder.Path() / "again.mid"},
                                     std::pair{dtWaveAudio, Fixtures / "tone.wav"},
                                     std::pair{dtSequencer, folder.Path() / "tune.mid"}}) {
        SCOPED_TRACE(file.string());
        ASSERT_EQ(ftruncate(recording_, 0), 0);
        Open(type, file);
        player.Play();
        EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
        const Samples heard = Recorded();
        EXPECT_TRUE(Audible(heard));
        if (type == dtSequencer && first.empty()) {
            first = heard;
        } else if (type == dtSequencer) {
            EXPECT_TRUE(SameSound(heard, first));
        }
        player.Close();
    }
}

// Wave files hold other encodings than PCM too; they are decoded on the way to the output, and
// timed by their samples (GStreamer's parser alone makes mono ADPCM half as long as it is).
TEST_F(GstFileDeviceTest, CompressedWaveFilesPlayWhole) {
    const Samples tone = WaveData(Fixtures / "tone.wav");
    ASSERT_EQ(tone.size(), 12000u);
    struct Case {
        const char* File;
        int Tolerance;
        std::size_t Block; // samples in a block of the encoding: the last is filled with silence
    } cases[] = {
        {"tone-alaw.wav", 600, 1}, {"tone-adpcm.wav", 1500, 505}, {"tone-msadpcm.wav", 1500, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        ASSERT_EQ(ftruncate(recording_, 0), 0);
        Open(dtWaveAudio, Fixtures / c.File);
        player.SetTimeFormat(tfMilliseconds);
        EXPECT_NEAR(double(player.Length()), 1500, double(c.Block) * 1000 / 8000);
        player.Play();
        EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
        Samples heard = Recorded();
        EXPECT_LE(heard.size(), tone.size() + c.Block);
        heard.resize(std::min(heard.size(), tone.size()));
        EXPECT_TRUE(SameSound(heard, tone, c.Tolerance));

        // From half a second to one: the samples of that part from its start, to its end or to
        // the start of the block that holds the end.
        ASSERT_EQ(ftruncate(recording_, 0), 0);
        player.SetStartPos(500);
        player.SetEndPos(1000);
        player.Play();
        EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
        const Samples part = Recorded();
        EXPECT_LE(part.size(), 4000u);
        EXPECT_GT(part.size() + c.Block, 4000u);
        EXPECT_TRUE(SameSound(part, Samples(tone.begin() + 4000, tone.begin() + 4000 + part.size()),
                              c.Tolerance));
        player.Close();
    }
}

TEST_F(GstFileDeviceRealTimeTest, StopKeepsThePlaceAndPauseWaits) {
    const Samples tone = WaveData(Fixtures / "tone.wav");
    ASSERT_EQ(tone.size(), 12000u);
    Open(dtWaveAudio, Fixtures / "tone.wav");
    player.Play();
    WaitForPosition(player, 300);
    player.Stop();
    EXPECT_EQ(player.Mode(), mpStopped);
    const std::uint32_t stoppedAt = player.Position();
    EXPECT_GT(stoppedAt, 0u);
    EXPECT_LT(stoppedAt, 1500u);

    player.Play(); // the same file goes on where it stopped
    WaitForPosition(player, stoppedAt + 200);
    player.Pause();
    EXPECT_EQ(player.Mode(), mpPaused);
    const std::uint32_t pausedAt = player.Position();
    EXPECT_GT(pausedAt, stoppedAt);
    player.Resume();
    EXPECT_EQ(player.Mode(), mpPlaying);
    EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
    EXPECT_TRUE(SameSound(Recorded(), tone)); // nothing lost, nothing twice
}

TEST_F(GstFileDeviceTest, AutoRewindStartsAFinishedFileOver) {
    const Samples tone = WaveData(Fixtures / "tone.wav");
    Open(dtWaveAudio, Fixtures / "tone.wav");
    player.Play();
    ASSERT_EQ(ModeAfterPlaying(player), mpStopped);
    player.Play();
    EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
    Samples twice = tone;
    twice.insert(twice.end(), tone.begin(), tone.end());
    EXPECT_TRUE(SameSound(Recorded(), twice));

    player.AutoRewind = false; // a play at the end has nothing left to play
    player.Play();
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_TRUE(SameSound(Recorded(), twice));
}

TEST_F(GstFileDeviceTest, PlayBetweenPositionsThenOnToTheEnd) {
    const Samples tone = WaveData(Fixtures / "tone.wav");
    Open(dtWaveAudio, Fixtures / "tone.wav");
    player.SetStartPos(500);
    player.SetEndPos(1000);
    player.Play();
    ASSERT_EQ(ModeAfterPlaying(player), mpStopped);
    EXPECT_EQ(player.Position(), 1000u);
    EXPECT_TRUE(SameSound(Recorded(), Samples(tone.begin() + 4000, tone.begin() + 8000)));

    player.Play(); // not at the file's end: no rewind, on from 1000 to the end
    ASSERT_EQ(ModeAfterPlaying(player), mpStopped);
    EXPECT_TRUE(SameSound(Recorded(), Samples(tone.begin() + 4000, tone.end())));

    player.SetStartPos(1400);
    player.SetEndPos(1200);
    player.Play();
    EXPECT_EQ(player.Error(), meOutOfRange);
    player.SetStartPos(1600);
    player.Play();
    EXPECT_EQ(player.Error(), meOutOfRange);
}

TEST_F(GstFileDeviceTest, PositionsInMillisecondsHoursAndFrames) {
    Open(dtAVIVideo, Fixtures / "clip.avi"); // 30 pictures at 15 a second
    EXPECT_EQ(player.TimeFormat(), tfFrames);
    EXPECT_EQ(player.Length(), 30u);
    player.SetTimeFormat(tfMilliseconds);
    EXPECT_EQ(player.Length(), 2000u);
    player.SetTimeFormat(tfHMS);
    EXPECT_EQ(player.Length(), PackHMS(0, 0, 2));
    player.SetTimeFormat(tfMSF);
    EXPECT_EQ(player.Error(), meBadTimeFormat);
    EXPECT_EQ(player.TimeFormat(), tfHMS);

    player.SetTimeFormat(tfFrames);
    player.SetStartPos(15);
    player.Play();
    EXPECT_GE(player.Position(), 15u);
    EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
    EXPECT_EQ(player.Position(), 30u);

    Open(dtWaveAudio, Fixtures / "tone.wav"); // sound has no frames
    EXPECT_EQ(player.TimeFormat(), tfMilliseconds);
    player.SetTimeFormat(tfFrames);
    EXPECT_EQ(player.Error(), meBadTimeFormat);
    EXPECT_EQ(player.TrackLength(1), 1500u);
    player.TrackLength(2);
    EXPECT_EQ(player.Error(), meOutOfRange);
}

TEST_F(GstFileDeviceRealTimeTest, PositionsAdvanceWhilePlaying) {
    folder.Write("tune.mid", MidiFile());
    for (const auto& [type, file] : {std::pair{dtSequencer, folder.Path() / "tune.mid"},
                                     std::pair{dtAutoSelect, Fixtures / "clip.mpg"}}) {
        SCOPED_TRACE(file.string());
        Open(type, file);
        player.SetTimeFormat(tfMilliseconds);
        player.Play();
        WaitForPosition(player, 100);
        const std::uint32_t early = player.Position();
        WaitForPosition(player, early + 200);
        EXPECT_GT(player.Position(), early);
        EXPECT_LE(player.Position(), player.Length());
        EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
    }
}

TEST_F(GstFileDeviceTest, AFailedOpenSaysWhy) {
    folder.Write("empty.wav", "");
    folder.Write("text.wav", "This is a text file and no sound at all.\n");
    fs::copy_file(fs::path(MPEG_FIXTURES_DIR) / "tone.mp3", folder.Path() / "song.mid");
    fs::copy_file(Fixtures / "tone.wav", folder.Path() / "tone.avi");
    folder.Write("tune.wav", MidiFile());
    fs::create_directory(folder.Path() / "folder.wav");
    ASSERT_EQ(mkfifo((folder.Path() / "pipe.wav").c_str(), 0600), 0);
    folder.Write("notes.xyz", MidiFile());
    struct Case {
        TMPDeviceTypes Type;
        std::string File;
        TMediaError Error;
    } cases[] = {
        {dtWaveAudio, "missing.wav", meFileNotFound},
        {dtWaveAudio, "missing/tone.wav", meFileNotFound},
        {dtWaveAudio, "folder.wav", meFileUnreadable},
        {dtWaveAudio, "pipe.wav", meFileUnreadable}, // nobody writes: a read would wait forever
        {dtWaveAudio, "empty.wav", meUnknownFormat},
        {dtWaveAudio, "text.wav", meUnknownFormat},
        {dtSequencer, "song.mid", meUnknownFormat},
        {dtAutoSelect, "tone.avi", meUnknownFormat},
        {dtWaveAudio, "tune.wav", meUnknownFormat},
        {dtAutoSelect, "notes.xyz", meUnknownDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        try {
            Open(c.Type, folder.Path() / c.File);
            ADD_FAILURE() << "opened";
        } catch (const EMediaError& error) {
            EXPECT_EQ(error.Code, c.Error);
            EXPECT_EQ(error.what(), MediaErrorText(c.Error));
        }
        EXPECT_FALSE(player.IsOpen());
    }
}

// An open that brings no first sound says why: running out of time is not taken for a damaged
// file, and a file whose reading has ended with nothing to show is refused at once.
TEST_F(GstFileDeviceTest, AnOpenThatBringsNoSoundSaysWhy) {
    const struct {
        const char* output;
        TMediaError error;
    } cases[] = {
        // Holds the thread that brings the first sound: the open waits out its time limit, and
        // the test with it (and the output's hold a little longer).
        {"identity sleep-time=22000000 ! fakesink", meOpenTimedOut},
        // Lets nothing through: the file is read to its end and nothing comes of it.
        {"valve drop=true ! fakesink", meUnknownFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        MediaSystem system;
        AddFileDrivers(system, c.output);
        std::unique_ptr<MediaDevice> device;
        EXPECT_EQ(system.OpenDevice("waveaudio", (Fixtures / "tone.wav").string(), device),
                  c.error);
        EXPECT_EQ(device, nullptr);
    }
}

TEST_F(GstFileDeviceTest, AnUnreadableFileIsRefused) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    fs::copy_file(Fixtures / "tone.wav", folder.Path() / "locked.wav");
    fs::permissions(folder.Path() / "locked.wav", fs::perms::none);
    std::unique_ptr<MediaDevice> device;
    EXPECT_EQ(media.OpenDevice("waveaudio", (folder.Path() / "locked.wav").string(), device),
              meFileUnreadable);
}

TEST_F(GstFileDeviceTest, MidiWithoutASynthesizerHasNoDecoder) {
    gst_init(nullptr, nullptr);
    GstPluginFeature* synth = gst_registry_lookup_feature(gst_registry_get(), "fluiddec");
    ASSERT_NE(synth, nullptr);
    gst_registry_remove_feature(gst_registry_get(), synth);
    folder.Write("tune.mid", MidiFile());
    std::unique_ptr<MediaDevice> device;
    EXPECT_EQ(media.OpenDevice("sequencer", (folder.Path() / "tune.mid").string(), device),
              meNoDecoder);
    // Back for the tests that run after this one in the same process.
    gst_registry_add_feature(gst_registry_get(), synth);
    gst_object_unref(synth);
}

// Cut short, cut to its header, or with its middle overwritten: each file either is refused
// as damaged or plays to wherever it ends.
TEST_F(GstFileDeviceTest, DamagedFilesNeitherCrashNorHang) {
    folder.Write("tune.mid", MidiFile());
    for (const fs::path& source : {Fixtures / "tone.wav", folder.Path() / "tune.mid",
                                   Fixtures / "clip.avi", Fixtures / "clip.mpg"}) {
        const std::string whole = ReadAll(source);
        std::string garbled = whole;
        for (std::size_t i = garbled.size() / 4; i < garbled.size() * 3 / 4; ++i) {
            garbled[i] = char(i * 7919 >> 3);
        }
        for (const std::string& content :
             {whole.substr(0, whole.size() / 2), whole.substr(0, 40), garbled}) {
            const fs::path damaged = folder.Path() / ("damaged" + source.extension().string());
            folder.Write(damaged.filename(), content);
            SCOPED_TRACE(source.filename().string() + ", " + std::to_string(content.size()) +
                         " bytes");
            try {
                Open(dtAutoSelect, damaged);
            } catch (const EMediaError& error) {
                EXPECT_EQ(error.Code, meUnknownFormat);
                continue;
            }
            player.Play();
            EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
            player.Close();
        }
    }
}

// The pipelines and buses alive, as GStreamer's leak tracer lists them.
std::vector<std::string> LivePipelines() {
    GList* tracers = gst_tracing_get_active_tracers();
    std::vector<std::string> alive;
    for (GList* tracer = tracers; tracer != nullptr; tracer = tracer->next) {
        if (std::string_view(G_OBJECT_TYPE_NAME(tracer->data)) != "GstLeaksTracer") {
            continue;
        }
        GstStructure* live = nullptr;
        g_signal_emit_by_name(tracer->data, "get-live-objects", &live);
        const GValue* list = gst_structure_get_value(live, "live-objects-list");
        for (guint i = 0; i < gst_value_list_get_size(list); ++i) {
            const GstStructure* object = gst_value_get_structure(gst_value_list_get_value(list, i));
            alive.emplace_back(G_VALUE_TYPE_NAME(gst_structure_get_value(object, "object")));
        }
        gst_structure_free(live);
    }
    g_list_free_full(tracers, gst_object_unref);
    return alive;
}

// A played and closed file leaves nothing behind: not its pipeline, nor the messages its
// elements posted, which each hold their sender and so the pipeline. The tracer is chosen when
// GStreamer starts, so the test runs again in a process of its own.
TEST(GstFileDeviceLeaks, APlayedFileLeavesNoPipelineAlive) {
    if (std::getenv("GST_TRACERS") == nullptr) {
        // Everything the child needs is made before the fork: after it, it only calls exec.
        std::string self = fs::read_symlink("/proc/self/exe");
        std::string filter = "--gtest_filter=GstFileDeviceLeaks.APlayedFileLeavesNoPipelineAlive";
        std::string tracer = "GST_TRACERS=leaks(filters=\"GstPipeline,GstPlayBin,GstBus\")";
        std::vector<char*> environment = {tracer.data()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            environment.push_back(*variable);
        }
        environment.push_back(nullptr);
        char* arguments[] = {self.data(), filter.data(), nullptr};
        const pid_t child = fork();
        if (child == 0) {
            execve(self.c_str(), arguments, environment.data());
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the traced run failed";
        return;
    }
    WorkingFolder folder;
    folder.Write("tune.mid", MidiFile());
    MediaSystem media;
    AddFileDrivers(media, "fakesink sync=false");
    for (const fs::path& file : {Fixtures / "tone.wav", folder.Path() / "tune.mid",
                                 Fixtures / "clip.avi", Fixtures / "clip.mpg"}) {
        TMediaPlayer player(media);
        player.FileName = file.string();
        player.Open();
        player.Play();
        EXPECT_EQ(ModeAfterPlaying(player), mpStopped) << file;
    }
    EXPECT_EQ(LivePipelines(), std::vector<std::string>{});
}

TEST_F(GstFileDeviceTest, CommandStringsReachTheFileDevices) {
    const std::string clip = (Fixtures / "clip.avi").string();
    ASSERT_EQ(media.SendString("open \"" + clip + "\" alias clip"), meOk);
    std::string answer;
    EXPECT_EQ(media.SendString("status clip length", &answer), meOk);
    EXPECT_EQ(answer, "30"); // frames, at 15 a second
    EXPECT_EQ(media.SendString("set clip time format hms"), meOk);
    EXPECT_EQ(media.SendString("status clip length", &answer), meOk);
    EXPECT_EQ(answer, "00:00:02");
    EXPECT_EQ(media.SendString("play clip from 00:00:01"), meOk);
    EXPECT_EQ(media.SendString("status clip mode", &answer), meOk);
    EXPECT_EQ(answer, "playing");
    EXPECT_EQ(media.SendString("close clip"), meOk);
    EXPECT_EQ(media.SendString("open waveaudio"), meMissingParameter);
}

// The video window on the test's X server: shown with the picture's size, titled with the
// file's name, gone with the device.
class GstVideoWindowTest : public GstFileDeviceTest {
protected:
    GstVideoWindowTest() {
        if (!display_.empty()) {
            setenv("DISPLAY", display_.c_str(), 1);
            windows = XWindows::Open();
        }
    }

    std::unique_ptr<XWindows> windows;
};

TEST_F(GstVideoWindowTest, VideoShowsInAWindowOfItsOwn) {
    if (!windows) {
        GTEST_SKIP() << "no display";
    }
    const fs::path clip = folder.Path() / "My clip.avi";
    fs::copy_file(Fixtures / "clip.avi", clip);
    Open(dtAVIVideo, clip);
    EXPECT_EQ(windows->ViewableNamed("My clip.avi"), (std::vector<std::pair<int, int>>{{64, 48}}));
    player.Play();
    EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
    EXPECT_EQ(player.Position(), 30u);
    player.Close();
    EXPECT_TRUE(windows->ViewableNamed("My clip.avi").empty());
}

TEST_F(GstVideoWindowTest, ClosingTheWindowHidesItAndTheVideoPlaysOn) {
    if (!windows) {
        GTEST_SKIP() << "no display";
    }
    Open(dtAVIVideo, Fixtures / "clip.avi");
    player.Play();
    windows->RequestClose("clip.avi");
    for (int i = 0; i < 100 && !windows->ViewableNamed("clip.avi").empty(); ++i) {
        player.Mode(); // the device answers the desktop whenever it is asked anything
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(windows->ViewableNamed("clip.avi").empty());
    EXPECT_EQ(ModeAfterPlaying(player), mpStopped);
    EXPECT_EQ(player.Position(), 30u);
}

} // namespace
