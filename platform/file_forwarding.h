// SPDX-License-Identifier: GPL-3.0-or-later
// `chronella FILE` while a clock runs hands the file to it as a remote-control macro.
#pragma once

#include <string>
#include <string_view>

// "m3u PATH" for a list file (extension "m3u" or "m3u8", in any case), else "mmd PATH". A relative
// `file` is taken from `currentFolder`, since the running clock has a folder of its own.
std::string FileForwardingMacro(std::string_view file, std::string_view currentFolder);

// The macro with the relative path of an "mmd" or "m3u" first line taken from `currentFolder`,
// for the same reason; any other macro as it is.
std::string MacroWithAbsolutePath(std::string_view macro, std::string_view currentFolder);
