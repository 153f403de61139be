// `chronella FILE` while a clock runs hands the file to it as a remote-control macro.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "m3u PATH" for a list file (extension "m3u" or "m3u8", in any case), else "mmd PATH". A relative
// `file` is taken from `currentFolder`, since the running clock has a folder of its own.
std::string FileForwardingMacro(std::string_view file, std::string_view currentFolder);

// `chronella FILE...`: hands each file to the clock already running, in order. The exit status
// when it took them: 0, or 1 when it answered an error (its text goes to standard error). Null
// when no clock answered the first file: none is running.
std::optional<int> ForwardFilesToRunningClock(const std::vector<std::string>& files,
                                              std::string_view currentFolder);
