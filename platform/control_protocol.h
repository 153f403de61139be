// SPDX-License-Identifier: GPL-3.0-or-later
// The remote-control line protocol. A client opens the control socket, writes one request line
// ending in LF and reads one answer line; then the server closes the connection.
//
//   execute TEXT   run the macro TEXT
//   request ITEM   read the item ITEM (the one item, "dde", is always empty)
//   show           bring the clock's window up (a second start of the program asks this)
//   ok TEXT        the macro was processed ("ok processed"), or the item's text ("ok")
//   error TEXT     why the request failed: the macro's own error, or a refused request
//
// In TEXT a backslash is written "\\", a CR "\r" and a LF "\n"; every other byte but NUL stands
// for itself. A request line may end in CR LF. A missing TEXT is empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view ControlTopic = "control";
inline constexpr std::string_view ControlItem = "dde";
inline constexpr std::string_view MacroProcessed = "processed";

struct TControlRequest {
    enum class TKind { Execute, Request, Show };
    TKind Kind;
    std::string Text; // the macro, or the item's name; empty for Show
};

struct TControlAnswer {
    bool Ok;
    std::string Text; // "processed", the item's text, or the error text
};

// Both formatters end the line with LF; both parsers take a line without its LF.
std::string FormatControlRequest(const TControlRequest& request);
std::optional<TControlRequest> ParseControlRequest(std::string_view line);
std::string FormatControlAnswer(const TControlAnswer& answer);
std::optional<TControlAnswer> ParseControlAnswer(std::string_view line);

// A macro's lines: it is split at CR, LF or CR LF, and a break at its very end starts no further
// line, so an empty macro has none.
std::vector<std::string> SplitMacroLines(std::string_view macro);
