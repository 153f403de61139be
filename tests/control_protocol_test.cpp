// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control_endpoint.h"
#include "platform/control_protocol.h"
#include "platform/file_forwarding.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using TKind = TControlRequest::TKind;

// Strips the newline that ends a formatted line and fails if another one is left inside, so the
// parsers get a line as a reader that splits at newlines would hand it over: "show\n" becomes
// "show".
std::string WithoutNewline(std::string line) {
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    return line;
}

TEST(ControlProtocol, RequestsAndAnswersSurviveTheirLine) {
    // These are the texts that could break a one-line format: nothing at all, raw CR and LF, and
    // bytes above 0x7F. The fourth holds a backslash followed by the letter n as two characters,
    // which must not come back as a line feed.
    const std::string texts[] = {
        "",
        "mmd /home/me/song.mp3",
        "mmd a\r\nm3u b\rcda c\n",
        "back\\slash \\n \\\\r",
        std::string("high \xE9\xFF bytes and \t tab"),
    };
    for (const std::string& text : texts) {
        for (TKind kind : {TKind::Execute, TKind::Request}) {
            const std::optional<TControlRequest> request =
                ParseControlRequest(WithoutNewline(FormatControlRequest({kind, text})));
            ASSERT_TRUE(request) << text;
            EXPECT_EQ(request->Kind, kind);
            EXPECT_EQ(request->Text, text);
        }
        for (bool ok : {true, false}) {
            const std::optional<TControlAnswer> answer =
                ParseControlAnswer(WithoutNewline(FormatControlAnswer({ok, text})));
            ASSERT_TRUE(answer) << text;
            EXPECT_EQ(answer->Ok, ok);
            EXPECT_EQ(answer->Text, text);
        }
    }
    // The round trips above would still pass if formatter and parser changed together, so the
    // exact bytes are pinned here. An empty text drops the separating space too: "ok\n", not "ok
    // \n".
    EXPECT_EQ(FormatControlAnswer({true, "processed"}), "ok processed\n");
    EXPECT_EQ(FormatControlAnswer({true, ""}), "ok\n");
    EXPECT_EQ(FormatControlRequest({TKind::Request, "dde"}), "request dde\n");
    EXPECT_EQ(FormatControlRequest({TKind::Show, ""}), "show\n");
}

TEST(ControlProtocol, LinesAsClientsWriteThem) {
    struct Case {
        std::string Line;
        TKind Kind;
        std::string Text;
    };
    // One CR at the very end is dropped, while a CR further in stays part of the text. Only the
    // first space separates, so "execute  two spaces" keeps the second space at the start of its
    // text.
    const Case cases[] = {
        {"execute mmd x\r", TKind::Execute, "mmd x"}, // CR LF line end
        {"execute mmd x\ry", TKind::Execute, "mmd x\ry"},
        {"execute", TKind::Execute, ""},
        {"execute  two spaces", TKind::Execute, " two spaces"},
        {"request dde", TKind::Request, "dde"},
        {"show", TKind::Show, ""},
        {"show\r", TKind::Show, ""},
    };
    for (const Case& c : cases) {
        const std::optional<TControlRequest> request = ParseControlRequest(c.Line);
        ASSERT_TRUE(request) << c.Line;
        EXPECT_EQ(request->Kind, c.Kind) << c.Line;
        EXPECT_EQ(request->Text, c.Text) << c.Line;
    }
}

TEST(ControlProtocol, RefusesMalformedLines) {
    // The leading word must match in full and in lower case, a backslash must start a known
    // escape, and show takes no text. The explicit length 11 keeps the NUL and the b behind it,
    // which a plain literal would cut off.
    const std::string lines[] = {
        "",
        "EXECUTE mmd x",
        "exec mmd x",
        "executemmd x",
        "execute a\\x",
        "execute ends in \\",
        std::string("execute a\0b", 11),
        "execute a\nb",
        "\x01\x02\xff garbage",
        "ok processed",
        "show window",
        "SHOW",
    };
    for (const std::string& line : lines)
        EXPECT_FALSE(ParseControlRequest(line)) << line;
    // "okay" begins with a valid word but is refused, so the word is compared whole and not as a
    // prefix.
    EXPECT_FALSE(ParseControlAnswer("okay"));
    EXPECT_FALSE(ParseControlAnswer("execute x"));
}

TEST(ControlProtocol, MacroLinesBreakAtCrLfOrCrLf) {
    struct Case {
        std::string Macro;
        std::vector<std::string> Lines;
    };
    // A break ends a line rather than separating two, so "mmd a\n" is one line and "\n" is one
    // empty line, while an empty macro has none. CR LF counts as one break but LF CR as two, which
    // puts an empty line into "a\n\rb".
    const Case cases[] = {
        {"", {}},
        {"mmd a", {"mmd a"}},
        {"mmd a\n", {"mmd a"}},
        {"mmd a\r\nm3u b", {"mmd a", "m3u b"}},
        {"mmd a\rm3u b\ncda c", {"mmd a", "m3u b", "cda c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\n", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitMacroLines(c.Macro), c.Lines) << c.Macro;
}

TEST(ControlEndpoint, ServiceIsTheExecutableNameCutAtItsFirstDot) {
    EXPECT_EQ(ControlServiceName("/usr/bin/chronella"), "chronella");
    // Only dots in the last path component count: the one in my.dir is passed over, and both
    // suffixes of chronella.bin.old go. A name that starts with a dot leaves nothing, which
    // ControlEndpoint refuses in the next test.
    EXPECT_EQ(ControlServiceName("/opt/my.dir/chronella.bin.old"), "chronella");
    EXPECT_EQ(ControlServiceName("chronella.exe"), "chronella");
    EXPECT_EQ(ControlServiceName("/opt/.hidden"), "");
}

TEST(ControlEndpoint, SocketLiesInTheRuntimeFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before the first setenv, because changing the variable may invalidate the pointer
    // that getenv returned.
    const std::string previous = saved ? saved : "";

    setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    TControlEndpoint endpoint = ControlEndpoint("chronella");
    EXPECT_EQ(endpoint.Error, "");
    EXPECT_EQ(endpoint.Folder, "/run/user/1000/chronella");
    EXPECT_EQ(endpoint.Socket, "/run/user/1000/chronella/control");
    // An empty service would make the runtime folder itself the control folder, and "../x" would
    // lead out of it.
    EXPECT_NE(ControlEndpoint("").Error, "");
    EXPECT_NE(ControlEndpoint("../x").Error, "");
    // The slash and 120 letters already exceed the 108 bytes that a local socket address holds on
    // Linux, before the service and socket names are added.
    setenv("XDG_RUNTIME_DIR", ("/" + std::string(120, 'r')).c_str(), 1);
    EXPECT_NE(ControlEndpoint("chronella").Error, "");
    setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
    EXPECT_NE(ControlEndpoint("chronella").Error, "");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_NE(ControlEndpoint("chronella").Error, "");

    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved)
        setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
}

TEST(FileForwarding, ListFilesByExtensionOtherFilesAsMedia) {
    struct Case {
        std::string File;
        std::string Macro;
    };
    // The extension is matched in either case and only in the file's own name: in /music.m3u/song
    // it belongs to a folder, and /music/m3u has no dot.
    const Case cases[] = {
        {"/music/party.m3u", "m3u /music/party.m3u"},
        {"/music/PARTY.M3U8", "m3u /music/PARTY.M3U8"},
        {"/music/song.mp3", "mmd /music/song.mp3"},
        {"/music.m3u/song", "mmd /music.m3u/song"},
        {"/music/m3u", "mmd /music/m3u"},
        {"song.mp3", "mmd /home/me/song.mp3"},
        {"lists/party.m3u", "m3u /home/me/lists/party.m3u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileForwardingMacro(c.File, "/home/me"), c.Macro) << c.File;
    // The root folder already ends in a slash, so joining must not give "//a.wav".
    EXPECT_EQ(FileForwardingMacro("a.wav", "/"), "mmd /a.wav");
}

TEST(FileForwarding, SentMacrosTakeRelativePathsFromTheSendersFolder) {
    struct Case {
        std::string Macro;
        std::string Sent;
    };
    // Only a path in the first line after a lower-case mmd or m3u is changed; a cda line, later
    // lines and the line breaks stay as they were. An empty path stays empty instead of turning
    // into the folder.
    const Case cases[] = {
        {"mmd rel.wav", "mmd /home/me/rel.wav"},
        {"m3u lists/party.m3u\nmmd x.wav", "m3u /home/me/lists/party.m3u\nmmd x.wav"},
        {"mmd sub/a.wav\r\n", "mmd /home/me/sub/a.wav\r\n"},
        {"mmd /music/a.wav", "mmd /music/a.wav"},
        {"mmd ", "mmd "},
        {"mmd \nx", "mmd \nx"},
        {"cda Track03.cda", "cda Track03.cda"},
        {"MMD rel.wav", "MMD rel.wav"},
        {"mm", "mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacroWithAbsolutePath(c.Macro, "/home/me"), c.Sent) << c.Macro;
}

} // namespace
