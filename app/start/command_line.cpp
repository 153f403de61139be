// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start/command_line.h"

#include "app/version.h"

#include <string_view>

// Turns the arguments into one TCommandLine and writes the texts that go with it. Parsing prints
// nothing and does not stop at a mistake: it reads to the end, and only then settles the action
// from what it gathered. The option values are pointers into argv, not copies, so argv must
// outlive the result.
TCommandLine ParseCommandLine(int argc, char* argv[]) {
    TCommandLine line;
    // A mistake anywhere makes the whole line one; the first is the one said.
    const auto mistake = [&line](std::string error) {
        if (line.Error.empty())
            line.Error = std::move(error);
    };
    // An option's value is the argument after it.
    const auto value = [&](int& i, const char* what) -> const char* {
        // Whatever follows is taken, even with a dash: "--screenshot --help" names a picture
        // "--help". Since i is the loop's own counter, the value is not read again as an argument.
        if (i + 1 < argc)
            return argv[++i];
        mistake(std::string(argv[i]) + " needs " + what);
        return nullptr;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The first of help and version wins: "--version --help" shows the version.
        const bool first = line.Action == TCommandLine::TAction::Run;
        if (argument == "--help" || argument == "-h") {
            if (first)
                line.Action = TCommandLine::TAction::Help;
        } else if (argument == "--version") {
            if (first)
                line.Action = TCommandLine::TAction::Version;
        } else if (argument == "--send") {
            // A command of its own: the macro is the one argument after it.
            line.Macro = value(i, "a macro");
            // Three counts the program name, "--send" and the macro, so "--send X --desktop", with
            // four, is refused. A missing macro already has its own mistake.
            if (line.Macro && argc != 3)
                mistake("--send takes its macro and nothing else");
        } else if (argument == "--screenshot") {
            line.Screenshot = value(i, "a file");
        } else if (argument == "--cd-image") {
            line.CdImage = value(i, "a file");
        } else if (argument == "--desktop") {
            line.Desktop = true;
        } else if (argument == "--new-instance") {
            line.NewInstance = true;
        } else if (argument.starts_with('-')) {
            // Comes after the known options, so that only the rest gets here; a lone "-" does too.
            mistake("unknown option '" + std::string(argument) + "'");
        } else {
            line.Files.emplace_back(argument);
        }
    }
    // A mistake outranks the other actions: "--help --bogus" is a bad line and shows no help.
    if (!line.Error.empty())
        line.Action = TCommandLine::TAction::Bad;
    else if (line.Macro && line.Action == TCommandLine::TAction::Run)
        line.Action = TCommandLine::TAction::Send;
    return line;
}

void PrintMistake(const TCommandLine& line) {
    std::fprintf(stderr, "chronella: %s\nTry 'chronella --help' for the usage.\n",
                 line.Error.c_str());
}

void PrintUsage(std::FILE* stream) {
    std::fputs(
        "usage: chronella [--desktop] [--new-instance] [--cd-image DISC.cue] [FILE...]\n"
        "       chronella [--cd-image DISC.cue] --screenshot PICTURE.png\n"
        "       chronella --send MACRO\n"
        "       chronella --help | --version\n"
        "  FILE            play media files and list files (.m3u, .m3u8), in their order,\n"
        "                  in the clock already running, or in this one when none is\n"
        "  --desktop       keep the settings, playlist and reminders in the settings folder\n"
        "                  ($XDG_CONFIG_HOME/chronella) instead of the current folder\n"
        "  --new-instance  start a second clock, without remote control, even when one runs\n"
        "                  (otherwise the running clock's window comes up)\n"
        "  --cd-image      play a disc image; the .bin beside the .cue with the\n"
        "                  same name holds its audio\n"
        "  --screenshot    paint the window once and write it to a PNG file\n"
        "  --send          run a macro in the running clock: \"mmd FILE\", \"m3u LIST\"\n"
        "                  or \"cda TrackNN.cda\"; exit status 0 processed, 1 error,\n"
        "                  2 no clock running\n"
        "  --help          show this text\n"
        "  --version       show the version\n",
        stream);
}

std::string VersionText() {
    // The compiler joins neighbouring literals, so both version macros must be string literals,
    // not variables.
    std::string text = "chronella " CHRONELLA_VERSION;
    // An empty description leaves out the whole bracket.
    if (*CHRONELLA_GIT_DESCRIPTION)
        text += " (git " CHRONELLA_GIT_DESCRIPTION ")";
    return text;
}
