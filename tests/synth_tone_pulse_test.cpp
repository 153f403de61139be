// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesised tones against a real sound server: the speaker patterns are recorded from the
// null sink's monitor and the lengths of their tones and rests are measured in the recording.
#include "tests/fake_alert_services.h"
#include "tests/pulse_server.h"
#include "timekeeping/bleep_int.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int CaptureRate = 48000; // samples a second, one channel

// A program run with its standard input and output on files, ended by Stop().
class Child {
public:
    Child(const std::vector<const char*>& argv, const char* in, const char* out) {
        pid_ = fork();
        if (pid_ == 0) {
            dup2(open(in, O_RDONLY), STDIN_FILENO);
            dup2(open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            std::vector<const char*> args = argv;
            args.push_back(nullptr);
            execvp(args[0], const_cast<char* const*>(args.data()));
            _exit(127);
        }
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGINT);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

// Records the sink's monitor into a file from construction until Stop(). The sink is left idle
// between patterns, as on a desktop where nothing else plays.
class MonitorRecording {
public:
    explicit MonitorRecording(std::string path)
        : path_(std::move(path)),
          recorder_({"parec", "--device=chronella.monitor", "--raw", "--format=s16le",
                     "--rate=48000", "--channels=1", "--latency-msec=10"},
                    "/dev/null", path_.c_str()) {}

    // Waits until the recorder has written something, so that what is played next is recorded.
    bool WaitUntilRecording() const {
        for (int i = 0; i < 500; ++i) {
            std::ifstream file(path_, std::ios::binary | std::ios::ate);
            if (file && file.tellg() > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::vector<std::int16_t> Stop() {
        recorder_.Stop();
        std::ifstream file(path_, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

private:
    std::string path_;
    Child recorder_;
};

// Where sound was heard: [start, end) in milliseconds of the recording. Quiet spans shorter than
// 5 ms belong to the sound around them (the resampled square wave passes through zero).
struct Span {
    double Start;
    double End;
    double Length() const { return End - Start; }
};

std::vector<Span> Sounds(const std::vector<std::int16_t>& samples) {
    constexpr int Loud = 2000;
    constexpr std::size_t Bridge = CaptureRate * 5 / 1000;
    std::vector<Span> spans;
    std::size_t start = 0;
    std::size_t last = 0;
    bool inSound = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < Loud)
            continue;
        if (inSound && i - last > Bridge) {
            spans.push_back({start * 1000.0 / CaptureRate, (last + 1) * 1000.0 / CaptureRate});
            inSound = false;
        }
        if (!inSound)
            start = i;
        inSound = true;
        last = i;
    }
    if (inSound)
        spans.push_back({start * 1000.0 / CaptureRate, (last + 1) * 1000.0 / CaptureRate});
    return spans;
}

class SynthTonePulseTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new PulseServer(); }
    static void TearDownTestSuite() { delete server_; }
    void SetUp() override {
        ASSERT_TRUE(server_->Running()) << server_->Log();
        server_->Pactl("set-sink-volume chronella 65536");
        server_->Pactl("set-sink-mute chronella 0");
    }

    // Plays the patterns one after another and returns what the sink played.
    std::vector<Span> Record(std::initializer_list<std::uint8_t> patterns) {
        const std::string path = testing::TempDir() + "chronella-monitor.raw";
        MonitorRecording recording(path);
        EXPECT_TRUE(recording.WaitUntilRecording());
        auto synth = OpenSynthTone();
        BleepInt bleep(synth.get(), nullptr, SystemTicks(), [] {});
        for (std::uint8_t pattern : patterns)
            bleep.BeepPattern(pattern);
        // Whatever the sink still plays reaches the recording.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<Span> spans = Sounds(recording.Stop());
        std::remove(path.c_str());
        return spans;
    }

    static inline PulseServer* server_ = nullptr;
};

// Within 20 ms of the length asked for.
MATCHER_P(LastsAbout, milliseconds, "") {
    return std::abs(arg - milliseconds) <= 20;
}

TEST_F(SynthTonePulseTest, PatternTonesAndRestsLastTheirLengthsOnTheSink) {
    struct Case {
        std::uint8_t Pattern;
        std::vector<double> Tones; // milliseconds
        double Rest;               // between two tones
    };
    const Case cases[] = {
        {1, {500, 500}, 100},
        {2, {100}, 0},
        {3, {500, 500, 500, 500}, 100},
    };
    const auto heardAsAsked = [](const std::vector<Span>& spans, const Case& c) {
        if (spans.size() != c.Tones.size())
            return false;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (std::abs(spans[i].Length() - c.Tones[i]) > 20 ||
                (i > 0 && std::abs(spans[i].Start - spans[i - 1].End - c.Rest) > 20))
                return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        // A recorder starved of the processor on a busy machine loses what it should have heard,
        // so each pattern has three tries; a tone that is really too long fails every one.
        std::vector<Span> spans;
        for (int attempt = 0; attempt < 3 && !heardAsAsked(spans, c); ++attempt)
            spans = Record({c.Pattern});
        ASSERT_EQ(spans.size(), c.Tones.size()) << "pattern " << int(c.Pattern);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_THAT(spans[i].Length(), LastsAbout(c.Tones[i]))
                << "pattern " << int(c.Pattern) << ", tone " << i;
            if (i > 0) {
                EXPECT_THAT(spans[i].Start - spans[i - 1].End, LastsAbout(c.Rest))
                    << "pattern " << int(c.Pattern) << ", rest before tone " << i;
            }
        }
    }
}

} // namespace
