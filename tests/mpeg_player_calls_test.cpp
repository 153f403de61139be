// SPDX-License-Identifier: GPL-3.0-or-later
// TMPEGPlayer against a scripted stand-in of the decoder library: which entries it calls in which
// order, the errors it raises, and its state rules. The test executable lies in the stand-in's
// folder, while the real library is on the system's search path.
#include "players/mpeg_play.h"
#include "tests/fake_ui_timer.h"
#include "tests/mpeg_fake_library.h"

#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Fails without ending the test, so later checks still run. An exception of another type is not
// caught here and goes on to the test framework. Text and code are compared apart because they can
// differ.
void ExpectError(const std::function<void()>& action, const std::string& text, int code) {
    try {
        action();
        ADD_FAILURE() << "no error; expected \"" << text << "\"";
    } catch (const TMPEGError& error) {
        EXPECT_EQ(error.what(), text);
        EXPECT_EQ(error.ErrorCode, code);
    }
}

// A library error code, the text of the error it raises and that error's code.
struct ErrorCase {
    int code;
    const char* text;
    int errorCode;
};

class MpegPlayerCalls : public ::testing::Test {
protected:
    MpegPlayerCalls() { fake.Reset(); }

    // Loaded, with "a.mp3" open and the log cleared.
    void OpenStream() {
        player.LoadDecoder();
        player.SetStreamName("a.mp3");
        player.Open();
        // Drops "init;Open(...);GetLength;" from the log. Scripted results and errors stay in
        // force.
        fake.ClearCalls();
    }

    // Declared before the player and so destroyed after it. This handle of its own keeps the
    // library loaded, so the log can still be read once the player has unloaded.
    FakeLibrary fake{MPEG_FAKE_DIR};
    // Not owned: the player holds the timer. It stands before the player because its initial
    // nullptr would otherwise overwrite a pointer stored while the player is being constructed.
    FakeTimer* timer = nullptr;
    TMPEGPlayer player{[this] {
        auto made = std::make_unique<FakeTimer>();
        timer = made.get();
        return made;
    }};
};

TEST_F(MpegPlayerCalls, BareNameIsFoundInTheExecutableFolderFirst) {
    player.LoadDecoder();
    EXPECT_EQ(fake.Calls(), "init;");
    EXPECT_EQ(player.TotalLength(), 0);
}

TEST_F(MpegPlayerCalls, FolderIsJoinedWithOrWithoutTrailingSlash) {
    for (const std::string folder : {MPEG_FAKE_DIR, MPEG_FAKE_DIR "/"}) {
        fake.Reset();
        player.SetPathToDLL(folder);
        player.LoadDecoder();
        EXPECT_EQ(fake.Calls(), "init;") << folder;
        // Without this the next load would unload first and log "deinit;" ahead of "init;".
        player.UnloadDecoder();
    }
}

TEST_F(MpegPlayerCalls, MissingLibraryCannotBeLoaded) {
    player.SetPathToDLL("/nonexistent");
    // A library that cannot be found has its own text; later calls then report that nothing is
    // loaded. Both carry code 0.
    ExpectError([&] { player.LoadDecoder(); }, "Can't load MPEG library", 0);
    ExpectError([&] { player.GetPlayerMode(); }, "MPEG library not loaded", 0);
}

TEST_F(MpegPlayerCalls, LibraryWithoutAnEntryIsFreed) {
    const std::string library = MPEG_FAKE_INCOMPLETE_DIR "/mpegdll.so";
    player.SetPathToDLL(MPEG_FAKE_INCOMPLETE_DIR);
    ExpectError([&] { player.LoadDecoder(); }, "MPEG library not loaded", 0);
    // RTLD_NOLOAD gives a handle only for a library that is already loaded, so nullptr shows that
    // the player let go of it.
    EXPECT_EQ(dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    ExpectError([&] { player.Open(); }, "MPEG library not loaded", 0);
}

TEST_F(MpegPlayerCalls, FailedInitRaisesItsErrorAndLeavesNothingLoaded) {
    const ErrorCase cases[] = {
        {1, "Internal decoder error", 1},
        {0, "MPEG library not loaded", 0},
        {9, "Unknown MPEG library error (code 9)", 9},
    };
    for (const auto& c : cases) {
        fake.Reset();
        fake.SetResult("init", 0x100); // only the low byte counts
        // With code 0 the library names no error, yet the failed "init" must still raise one.
        fake.SetError("init", c.code);
        ExpectError([&] { player.LoadDecoder(); }, c.text, c.errorCode);
        EXPECT_EQ(player.LastErrorCode(), c.code);
        ExpectError([&] { player.GetPlayerMode(); }, "MPEG library not loaded", 0);
    }
}

TEST_F(MpegPlayerCalls, ErrorCodesBecomeTheirTexts) {
    // 300 does not fit a byte: the error carries 255, not the wrapped 44 (300 - 256), while the
    // text and LastErrorCode keep the full 300.
    const ErrorCase cases[] = {
        {1, "Internal decoder error", 1},
        {2, "Incorrect mode", 2},
        {3, "Input stream error", 3},
        {4, "Input stream is non-seekable", 4},
        {5, "Output device failure", 5},
        {6, "Unknown MPEG library error (code 6)", 6},
        {300, "Unknown MPEG library error (code 300)", 255},
    };
    player.LoadDecoder();
    for (const auto& c : cases) {
        fake.SetError("GetPlayerMode", c.code);
        ExpectError([&] { player.GetPlayerMode(); }, c.text, c.errorCode);
        EXPECT_EQ(player.LastErrorCode(), c.code);
    }
    fake.SetError("GetPlayerMode", -1); // 0 and below are no error
    fake.SetResult("GetPlayerMode", 3);
    EXPECT_EQ(player.GetPlayerMode(), 3);
    EXPECT_EQ(player.LastErrorCode(), -1);
}

TEST_F(MpegPlayerCalls, OpenPassesTheFileOrTheStreamCallbacks) {
    // Scripted before Open, because the length is fetched there and TotalLength gives it back
    // afterwards.
    fake.SetResult("GetLength", 4321);
    player.LoadDecoder();
    player.SetStreamName("/music/a b.mp3");
    player.Open();
    EXPECT_EQ(fake.Calls(), "init;Open(/music/a b.mp3,0,none);GetLength;");
    EXPECT_EQ(player.TotalLength(), 4321);
    EXPECT_EQ(player.PlayedXTimes(), 1);

    fake.ClearCalls();
    player.SetFromStream(true);
    player.Open();
    // The open stream is closed before the next one opens, and the name still set from before is
    // passed as null.
    EXPECT_EQ(fake.Calls(), "Close;Open(null,1,callbacks);GetLength;");
}

TEST_F(MpegPlayerCalls, OpenWithoutStreamNameRaisesWithoutCallingTheLibrary) {
    player.LoadDecoder();
    fake.ClearCalls();
    // The player raises 254 itself, before any library entry is reached.
    ExpectError([&] { player.Open(); }, "Can't play non-specified stream", 254);
    EXPECT_EQ(fake.Calls(), "");
}

TEST_F(MpegPlayerCalls, FailedOpenLeavesNoStreamOpen) {
    player.LoadDecoder();
    player.SetStreamName("a.mp3");
    fake.SetError("Open", 3);
    ExpectError([&] { player.Open(); }, "Input stream error", 3);
    ExpectError([&] { player.Restart(); }, "Incorrect mode", 2);
}

TEST_F(MpegPlayerCalls, FirstPlaySetsPriorityAndOutputThenPlays) {
    player.SetPlayerPriority(TPlayPriority::Idle);
    // The file name goes first, since pcmfile is not accepted without one.
    player.SetOutFilename("out.wav");
    player.SetOutputDevice(TOutputDevice::pcmfile);
    player.SetStartPos(5);
    player.SetEndPos(9);
    OpenStream();
    player.Play();
    EXPECT_EQ(fake.Calls(), "SetPriority(-15);SetOutputDevice(2,out.wav);Play(5,9);");
    // Open counts as 1 and the first Play makes it 2.
    EXPECT_EQ(player.PlayedXTimes(), 2);
    player.Play(); // already playing
    EXPECT_EQ(fake.Calls(), "SetPriority(-15);SetOutputDevice(2,out.wav);Play(5,9);");
}

TEST_F(MpegPlayerCalls, PlayOpensAStreamFirst) {
    player.LoadDecoder();
    player.SetStreamName("a.mp3");
    player.Play();
    EXPECT_EQ(fake.Calls(),
              "init;Open(a.mp3,0,none);GetLength;SetPriority(0);SetOutputDevice(0,);Play(0,0);");
}

TEST_F(MpegPlayerCalls, AutoPlayStartsOnce) {
    // The log must equal that of a plain Play on an unopened stream: a second start would add
    // another "Play" entry or raise the count to 3.
    player.SetAutoPlay(true);
    player.LoadDecoder();
    player.SetStreamName("a.mp3");
    player.Play();
    EXPECT_EQ(fake.Calls(),
              "init;Open(a.mp3,0,none);GetLength;SetPriority(0);SetOutputDevice(0,);Play(0,0);");
    EXPECT_EQ(player.PlayedXTimes(), 2);
}

TEST_F(MpegPlayerCalls, PlayAfterStopOnlyRestarts) {
    OpenStream();
    player.Play();
    player.Stop();
    fake.ClearCalls();
    player.Play();
    // Priority and output device are not sent again. The count runs 1 at Open, 2 at the first Play
    // and 3 at the restart.
    EXPECT_EQ(fake.Calls(), "Restart;");
    EXPECT_EQ(player.PlayedXTimes(), 3);
}

TEST_F(MpegPlayerCalls, PlayWhilePausedContinues) {
    OpenStream();
    player.Play();
    player.SetPaused(true);
    EXPECT_TRUE(player.Paused());
    player.Play();
    // The argument of "Pause" means resume, the reverse of SetPaused: 0 pauses and 1 continues.
    EXPECT_EQ(fake.Calls(), "SetPriority(0);SetOutputDevice(0,);Play(0,0);Pause(0);Pause(1);");
    EXPECT_FALSE(player.Paused());
}

TEST_F(MpegPlayerCalls, PauseAndStopNeedAPlayingStream) {
    OpenStream();
    ExpectError([&] { player.SetPaused(true); }, "Incorrect mode", 2);
    // Ending a pause that does not exist is no error, unlike starting one without playback.
    player.SetPaused(false);
    EXPECT_FALSE(player.Paused());
    ExpectError([&] { player.Stop(); }, "Incorrect mode", 2);
    EXPECT_EQ(fake.Calls(), "");
}

TEST_F(MpegPlayerCalls, EndedStreamWithoutTimerRefusesPauseStopAndPlay) {
    OpenStream();
    player.Play();
    fake.ReachEnd();
    fake.ClearCalls();
    ExpectError([&] { player.SetPaused(true); }, "Incorrect mode", 2);
    ExpectError([&] { player.Stop(); }, "Incorrect mode", 2);
    // With no timer to notice the end, the player still counts as playing, so Play does nothing
    // and raises nothing. Restart is the way on.
    player.Play();
    EXPECT_EQ(fake.Calls(), "");
    player.Restart();
    player.SetPaused(true); // the restart cleared the flag
    EXPECT_EQ(fake.Calls(), "Restart;Pause(0);");
}

TEST_F(MpegPlayerCalls, NextStreamIsNotTakenForEndedByTheFlagOfTheLastOne) {
    OpenStream();
    player.Play();
    fake.ReachEnd();
    player.SetStreamName("b.mp3");
    player.Open();
    player.Play();
    fake.ClearCalls();
    // This would be refused as "Incorrect mode" if the flag raised for "a.mp3" still held.
    player.SetPaused(true);
    EXPECT_EQ(fake.Calls(), "Pause(0);");
}

TEST_F(MpegPlayerCalls, SettingStreamNameClosesTheOpenStream) {
    OpenStream();
    player.Play();
    player.SetStreamName("b.mp3");
    EXPECT_EQ(fake.Calls(), "SetPriority(0);SetOutputDevice(0,);Play(0,0);Close;");
    // A new name sets the count to 0, below the 1 that Open gives.
    EXPECT_EQ(player.PlayedXTimes(), 0);
    ExpectError([&] { player.Stop(); }, "Incorrect mode", 2);
}

TEST_F(MpegPlayerCalls, NonzeroPlayResultWithoutErrorCodeRaisesCodeZero) {
    OpenStream();
    // The result alone signals failure here, as "LastError" stays 0. The error then takes the text
    // of code 0, although the library is loaded.
    fake.SetResult("Play", -1);
    ExpectError([&] { player.Play(); }, "MPEG library not loaded", 0);
    fake.SetError("Play", 5);
    ExpectError([&] { player.Play(); }, "Output device failure", 5);
    // Still the 1 from Open: neither failed Play was counted.
    EXPECT_EQ(player.PlayedXTimes(), 1);
}

TEST_F(MpegPlayerCalls, PcmFileNeedsAnOutputFileName) {
    player.SetOutputDevice(TOutputDevice::pcmfile);
    // The request is dropped without an error and the old device stays. Setting the name later
    // does not revive it, so the device must be chosen again.
    EXPECT_EQ(player.OutputDevice(), TOutputDevice::wavemapper);
    player.SetOutFilename("out.wav");
    EXPECT_EQ(player.OutputDevice(), TOutputDevice::wavemapper);
    player.SetOutputDevice(TOutputDevice::pcmfile);
    EXPECT_EQ(player.OutputDevice(), TOutputDevice::pcmfile);
    player.SetOutputDevice(TOutputDevice::wavemapper);
    EXPECT_EQ(player.OutputDevice(), TOutputDevice::wavemapper);
}

TEST_F(MpegPlayerCalls, PriorityMapsToLevelsAndIsSentAtOnceWhenLoaded) {
    player.LoadDecoder();
    const std::pair<TPlayPriority, int> levels[] = {
        {TPlayPriority::Idle, -15},        {TPlayPriority::Lowest, -2},
        {TPlayPriority::BelowNormal, -1},  {TPlayPriority::Normal, 0},
        {TPlayPriority::AboveNormal, 1},   {TPlayPriority::Highest, 2},
        {TPlayPriority::TimeCritical, 15},
    };
    for (const auto& [priority, level] : levels) {
        fake.ClearCalls();
        player.SetPlayerPriority(priority);
        // A loaded library is enough; no stream is open here.
        EXPECT_EQ(fake.Calls(), "SetPriority(" + std::to_string(level) + ");");
        EXPECT_EQ(player.PlayerPriority(), priority);
    }
    fake.SetError("SetPriority", 1);
    ExpectError([&] { player.SetPlayerPriority(TPlayPriority::Normal); }, "Internal decoder error",
                1);
}

TEST_F(MpegPlayerCalls, TimerFreqZeroTurnsTheTimerOff) {
    player.SetUseTimer(true);
    player.SetTimerFreq(0);
    EXPECT_FALSE(player.UseTimer());
}

TEST_F(MpegPlayerCalls, PositionTimerReportsPositionAndEnd) {
    // Both timer settings come before the load inside OpenStream, which is when the interval is
    // taken.
    player.SetUseTimer(true);
    player.SetTimerFreq(40);
    fake.SetResult("GetLength", 1000);
    OpenStream();
    EXPECT_EQ(timer->interval, 40);
    EXPECT_FALSE(timer->enabled);
    player.SetTimerFreq(70); // takes effect at the next load only
    EXPECT_EQ(timer->interval, 40);

    std::vector<std::pair<int, int>> positions;
    int ends = 0;
    player.OnPosUpdate = [&](TMPEGPlayer&, int pos, int len) { positions.emplace_back(pos, len); };
    player.OnPlayEnd = [&](TMPEGPlayer&) { ++ends; };
    fake.SetResult("GetCurrentPos", 250);
    player.Play(); // ticks once at once
    EXPECT_TRUE(timer->enabled);
    fake.SetResult("GetCurrentPos", 1001); // beyond the length: reported as 0
    // Calling the handler by hand stands for a tick, so the test needs no event loop and no
    // waiting.
    timer->handler();
    fake.ReachEnd();
    timer->handler();
    // Three ticks: 250 from Play itself, then 1001 > 1000 reported as 0, then the ending tick,
    // which reports a position too, again from 1001.
    EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{250, 1000}, {0, 1000}, {0, 1000}}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->enabled);
    ExpectError([&] { player.Stop(); }, "Incorrect mode", 2);
    player.Play(); // no longer playing, started before: restarts
    // Searched for rather than compared whole, because the ticks add their position queries to the
    // log.
    EXPECT_NE(fake.Calls().find("Restart;"), std::string::npos);
}

TEST_F(MpegPlayerCalls, TimerStaysOffWithoutUseTimer) {
    player.SetTimerFreq(40);
    OpenStream();
    // A frequency without SetUseTimer(true) does not reach the timer.
    EXPECT_EQ(timer->interval, 0);
    player.Play();
    EXPECT_FALSE(timer->enabled);
}

TEST_F(MpegPlayerCalls, UnloadClosesTheStreamAndFreesTheLibrary) {
    OpenStream();
    player.UnloadDecoder();
    // The stream is closed while the library is still initialised; "deinit" comes last.
    EXPECT_EQ(fake.Calls(), "Close;deinit;");
    ExpectError([&] { player.Play(); }, "MPEG library not loaded", 0);
    ExpectError([&] { player.UnloadDecoder(); }, "MPEG library not loaded", 0);
}

TEST_F(MpegPlayerCalls, LoadingAgainUnloadsFirst) {
    OpenStream();
    player.LoadDecoder();
    EXPECT_EQ(fake.Calls(), "Close;deinit;init;");
}

TEST_F(MpegPlayerCalls, DestroyingThePlayerClosesItsStreamButKeepsTheLibrary) {
    {
        TMPEGPlayer other([] { return std::make_unique<FakeTimer>(); });
        other.LoadDecoder();
        other.SetStreamName("a.mp3");
        other.Open();
        // Leaves only what the destructor calls at the end of the block.
        fake.ClearCalls();
    }
    // No "deinit": destroying a player does not unload, so a caller who wants that must call
    // UnloadDecoder.
    EXPECT_EQ(fake.Calls(), "Close;");
}

} // namespace
