// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_command.h"
#include "media/media_time.h"

#include <gtest/gtest.h>

namespace {

// Checks how media command strings are parsed and how media times are packed, formatted and
// counted, with no device opened. The command tests run tables of strings through
// ParseMediaCommand: for accepted ones, TimeText and Describe turn the parsed MediaCommand back
// into one line, so a single comparison also catches a parameter that was set by mistake; for
// refused ones only the error code counts. The time tests build their written times by hand, so
// they need no parser.
std::string TimeText(const MediaTimeText& time) {
    std::string text;
    for (int i = 0; i < time.Count; ++i) {
        // Fields are printed without padding, so "1:02:03:74" reads back as "1:2:3:74".
        text += (i == 0 ? "" : ":") + std::to_string(time.Fields[i]);
    }
    return text;
}

// The command in one line: the verb, the device as written, then each parameter given.
std::string Describe(const MediaCommand& c) {
    // Indexed by the verb's numeric value, so the strings must stay in the order of the
    // enumerators, one for each; otherwise a verb reads back under a wrong name or past the end of
    // the array.
    static constexpr const char* verbs[] = {"open",  "close",  "play", "stop",
                                            "pause", "resume", "set",  "status"};
    std::string text = std::string(verbs[int(c.Verb)]) + " [" + c.Device + "]";
    // Both arguments are evaluated before the call, even when the part is then dropped. That is
    // why the lines below guard each empty optional with a ternary or value_or: dereferencing it
    // directly would be undefined behaviour.
    const auto add = [&](bool present, const std::string& part) {
        if (present) {
            text += " " + part;
        }
    };
    add(!c.Type.empty(), "type=" + c.Type);
    add(!c.Alias.empty(), "alias=" + c.Alias);
    add(c.Shareable, "shareable");
    add(c.From.has_value(), "from=" + (c.From ? TimeText(*c.From) : ""));
    add(c.To.has_value(), "to=" + (c.To ? TimeText(*c.To) : ""));
    add(c.DoorOpen.has_value(), c.DoorOpen.value_or(false) ? "door=open" : "door=closed");
    // Indexed like the verbs, in enumerator order. The words are this test's own and not always
    // the command's: "number of tracks" reads back as "tracks" and "start position" as "start".
    static constexpr const char* items[] = {"mode",          "position", "start",
                                            "length",        "tracks",   "current track",
                                            "media present", "ready",    "time format"};
    // tfMilliseconds only stands in when no format was given; the text made from it is then
    // dropped.
    add(c.TimeFormat.has_value(),
        "format=" + std::string(MediaTimeFormatName(c.TimeFormat.value_or(tfMilliseconds))));
    add(c.Item.has_value(), "item=" + std::string(c.Item ? items[int(*c.Item)] : ""));
    add(c.Track.has_value(), "track=" + std::to_string(c.Track.value_or(0)));
    add(c.Wait, "wait");
    add(c.Notify, "notify");
    return text;
}

TEST(MediaCommand, ReadsTheCommandsItIsSent) {
    // The right column follows the fixed order of Describe, not the order of the command:
    // "SHAREABLE alias Disc" gives "alias=disc shareable". It also pins what happens to letter
    // case: the device keeps its own, as in "CDAudio" and the file path, while alias and type come
    // back in lower case.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"open cdaudio", "open [cdaudio]"},
        {"close cdaudio", "close [cdaudio]"},
        {"Set cdaudio door open wait", "set [cdaudio] door=open wait"},
        {"Set cdaudio door closed wait", "set [cdaudio] door=closed wait"},
        {"\t OPEN  CDAudio SHAREABLE alias Disc \r\n", "open [CDAudio] alias=disc shareable"},
        {R"(open "/music/My Song.wav" type WaveAudio notify)",
         "open [/music/My Song.wav] type=waveaudio notify"},
        {"play cdaudio from 3 to 4 notify", "play [cdaudio] from=3 to=4 notify"},
        {"play cdaudio from 1:02:03:74", "play [cdaudio] from=1:2:3:74"},
        {"play clip to 4294967295", "play [clip] to=4294967295"},
        {"set cdaudio time format tmsf", "set [cdaudio] format=tmsf"},
        {"set cdaudio time format MS door open", "set [cdaudio] door=open format=milliseconds"},
        {"status cdaudio number of tracks", "status [cdaudio] item=tracks"},
        {"status cdaudio length track 2", "status [cdaudio] item=length track=2"},
        {"status cdaudio track 2 position", "status [cdaudio] item=position track=2"},
        {"status cdaudio start position", "status [cdaudio] item=start"},
        {"status cdaudio media present wait", "status [cdaudio] item=media present wait"},
        {"status cdaudio time format", "status [cdaudio] item=time format"},
    };
    for (const auto& [text, expected] : cases) {
        MediaCommand command;
        // A refused command ends the test here, since describing a command that did not parse
        // would tell nothing.
        ASSERT_EQ(ParseMediaCommand(text, command), meOk) << text;
        EXPECT_EQ(Describe(command), expected) << text;
    }
}

TEST(MediaCommand, RefusesMalformedCommands) {
    // The keys are std::string because some rows need more than a plain literal: one has a zero
    // byte inside and gives its length, 11, so the text does not end there, and the last one is
    // built around 100000 spaces. Several rows sit just outside a limit: tracks 0 and 256, and
    // 4294967296, one more than the largest time accepted in the table above.
    const std::pair<std::string, TMediaError> cases[] = {
        {"", meUnknownCommand},
        {" \t\r\n", meUnknownCommand},
        {"eject cdaudio", meUnknownCommand},
        {std::string("\x01\xff\0 cdaudio", 11), meUnknownCommand},
        {"open", meMissingDevice},
        {R"(open "")", meMissingDevice},
        {R"(open "cdaudio)", meBadParameter},
        {"open cdaudio type", meMissingParameter},
        {"open cdaudio alias", meMissingParameter},
        {"open cdaudio alias a alias b", meBadParameter},
        {"open cdaudio wait wait", meBadParameter},
        {"open cdaudio from 1", meBadParameter},
        {"close cdaudio now", meBadParameter},
        {"set cdaudio", meMissingParameter},
        {"set cdaudio wait", meMissingParameter},
        {"set cdaudio door", meBadParameter},
        {"set cdaudio door ajar", meBadParameter},
        {"set cdaudio door open door closed", meBadParameter},
        {"set cdaudio time format", meMissingParameter},
        {"set cdaudio time format furlongs", meBadParameter},
        {"status cdaudio", meMissingParameter},
        {"status cdaudio mode position", meBadParameter},
        {"status cdaudio number of", meBadParameter},
        {"status cdaudio mode track 2", meBadParameter},
        {"status cdaudio length track", meMissingParameter},
        {"status cdaudio length track 0", meBadParameter},
        {"status cdaudio length track 256", meBadParameter},
        {"status cdaudio length track 2 track 3", meBadParameter},
        {"play cdaudio from", meMissingParameter},
        {"play cdaudio from -1", meBadParameter},
        {"play cdaudio from +1", meBadParameter},
        {"play cdaudio from 1:2:3:4:5", meBadParameter},
        {"play cdaudio from 1::2", meBadParameter},
        {"play cdaudio from 1:", meBadParameter},
        {"play cdaudio to 4294967296", meBadParameter},
        {"play cdaudio from 3 from 4", meBadParameter},
        {"status cdaudio" + std::string(100000, ' ') + "mode mode", meBadParameter},
    };
    for (const auto& [text, error] : cases) {
        MediaCommand command;
        // The text is cut to 60 characters so that a failure in the row with 100000 spaces does
        // not flood the output.
        EXPECT_EQ(ParseMediaCommand(text, command), error) << text.substr(0, 60);
    }
}

TEST(MediaTime, PacksWrittenTimesByFormat) {
    // Fills the fields from the left and counts them. Nothing checks the count against the size of
    // Fields, so a list must not be longer than that array.
    const auto time = [](std::initializer_list<std::uint32_t> fields) {
        MediaTimeText text;
        for (const auto field : fields) {
            text.Fields[text.Count++] = field;
        }
        return text;
    };
    using Packed = std::optional<std::uint32_t>;
    // Written fields count from the largest unit and the ones left out are zero: a lone 3 in TMSF
    // is the start of track 3, and 4:30 in MSF is 4 minutes, 30 seconds and 0 frames.
    EXPECT_EQ(PackMediaTime(tfTMSF, time({3})), Packed(PackTMSF(3, 0, 0, 0)));
    EXPECT_EQ(PackMediaTime(tfTMSF, time({1, 2, 3, 74})), Packed(PackTMSF(1, 2, 3, 74)));
    EXPECT_EQ(PackMediaTime(tfMSF, time({4, 30})), Packed(PackMSF(4, 30, 0)));
    EXPECT_EQ(PackMediaTime(tfHMS, time({1, 2, 3})), Packed(PackHMS(1, 2, 3)));
    EXPECT_EQ(PackMediaTime(tfMilliseconds, time({125000})), Packed(125000));
    // A time that does not fit its format gives no value instead of a cut one: a track of 256, a
    // fourth field in MSF, a second one in milliseconds, or no field at all.
    EXPECT_EQ(PackMediaTime(tfTMSF, time({256})), std::nullopt);
    EXPECT_EQ(PackMediaTime(tfMSF, time({1, 2, 3, 4})), std::nullopt);
    EXPECT_EQ(PackMediaTime(tfMilliseconds, time({1, 2})), std::nullopt);
    EXPECT_EQ(PackMediaTime(tfFrames, time({})), std::nullopt);

    // Fields are padded to two digits but not cut to two, so 104 minutes keeps its three;
    // milliseconds are printed as a plain number.
    EXPECT_EQ(FormatMediaTime(tfTMSF, PackTMSF(3, 2, 10, 0)), "03:02:10:00");
    EXPECT_EQ(FormatMediaTime(tfMSF, PackMSF(104, 5, 74)), "104:05:74");
    EXPECT_EQ(FormatMediaTime(tfMilliseconds, 125000), "125000");
}

TEST(MediaTime, CountsCdFramesAsMsf) {
    EXPECT_EQ(MsfFromCdFrames(0), PackMSF(0, 0, 0));
    EXPECT_EQ(MsfFromCdFrames(74), PackMSF(0, 0, 74));
    // A second has 75 frames, so frame 74 is the last of second 0 and frame 75 carries over.
    EXPECT_EQ(MsfFromCdFrames(75), PackMSF(0, 1, 0));
    // 4500 + 4425 + 1 = 8926 frames: one minute, 59 seconds and one frame.
    EXPECT_EQ(MsfFromCdFrames(60 * 75 + 59 * 75 + 1), PackMSF(1, 59, 1));
    EXPECT_EQ(MsfFromCdFrames(-5), PackMSF(0, 0, 0));
    // This is 300 minutes of frames; the minutes stop at 255 instead of wrapping round, and
    // seconds and frames are zero.
    EXPECT_EQ(MsfFromCdFrames(300 * 60 * 75), PackMSF(255, 0, 0));
}

} // namespace
