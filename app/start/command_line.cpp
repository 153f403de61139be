// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start/command_line.h"

#include "app/version.h"

#include <cstring>

TCommandLine ParseCommandLine(int argc, char* argv[]) {
    TCommandLine line;
    // --send is a command of its own: the macro is the one argument after it.
    if (argc == 3 && std::strcmp(argv[1], "--send") == 0) {
        line.Action = TCommandLine::TAction::Send;
        line.Macro = argv[2];
        return line;
    }
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            line.Action = TCommandLine::TAction::Help;
        else if (std::strcmp(argument, "--version") == 0)
            line.Action = TCommandLine::TAction::Version;
        else if (std::strcmp(argument, "--screenshot") == 0 && hasValue)
            line.Screenshot = argv[++i];
        else if (std::strcmp(argument, "--cd-image") == 0 && hasValue)
            line.CdImage = argv[++i];
        else if (std::strcmp(argument, "--desktop") == 0)
            line.Desktop = true;
        else if (std::strcmp(argument, "--new-instance") == 0)
            line.NewInstance = true;
        else if (argument[0] != '-')
            line.Files.emplace_back(argument);
        else
            line.Action = TCommandLine::TAction::Bad;
        if (line.Action != TCommandLine::TAction::Run)
            return line;
    }
    return line;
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
    std::string text = "chronella " CHRONELLA_VERSION;
    if (*CHRONELLA_GIT_DESCRIPTION)
        text += " (git " CHRONELLA_GIT_DESCRIPTION ")";
    return text;
}
