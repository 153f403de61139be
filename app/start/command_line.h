// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: what a start is asked to do, and the usage and version texts.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct TCommandLine {
    enum class TAction { Run, Help, Version, Send, Bad };
    TAction Action = TAction::Run;
    const char* Screenshot = nullptr;
    const char* CdImage = nullptr;
    const char* Macro = nullptr;    // for --send
    bool Desktop = false;           // started by the desktop's launcher: run in the settings folder
    bool NewInstance = false;       // start a clock even when one runs, without remote control
    std::vector<std::string> Files; // to play
    std::string Error;              // what is wrong with a bad line
};

TCommandLine ParseCommandLine(int argc, char* argv[]);
void PrintUsage(std::FILE* stream);
// What is wrong with a bad line, and where the usage is, on standard error.
void PrintMistake(const TCommandLine& line);
// "chronella 0.1.0", with the git description of the source when it was built from a checkout.
std::string VersionText();
