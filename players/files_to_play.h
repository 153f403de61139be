// SPDX-License-Identifier: GPL-3.0-or-later
// The files named on the command line, as the one macro that plays them: a single file or list
// file as itself ("mmd PATH", "m3u PATH"), several files as one list in their order, written
// to a temporary list file that lives as long as this object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Why the file named by the first line of an "mmd" or "m3u" macro cannot be played, said as
// TFilesToPlay says it; empty when it can be read, when it names a disc's track, or when the
// macro names no file.
std::string MacroFileError(std::string_view macro);

class TFilesToPlay {
public:
    // Relative paths are taken from `currentFolder`. Every file is checked for reading; a list
    // file among several stands for its entries, at its place.
    TFilesToPlay(const std::vector<std::string>& files, std::string_view currentFolder);
    ~TFilesToPlay();
    TFilesToPlay(const TFilesToPlay&) = delete;
    TFilesToPlay& operator=(const TFilesToPlay&) = delete;

    // One line for each file that cannot be played, with the reason; empty when all can.
    const std::vector<std::string>& Errors() const { return errors_; }
    // Empty when there are errors.
    const std::string& Macro() const { return macro_; }

private:
    std::vector<std::string> errors_;
    std::string macro_;
    std::string temporaryList_; // removed with this object
};
