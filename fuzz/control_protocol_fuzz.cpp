// SPDX-License-Identifier: GPL-3.0-or-later
// The remote-control protocol: any bytes as what a client sends. The server's part is played
// as it serves a connection: the request line up to the first LF, parsed, a macro split into its
// lines and run by a handler that answers with an error built from them, then the answer
// formatted. A request that parses must format back to a line that parses the same, the lines
// of a macro must rejoin into the macro, and the client must read the answer it was sent.
#include "fuzz/check.h"
#include "platform/control_protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The macro with every line break made LF and none at its very end.
std::string Rejoined(std::string_view macro) {
    std::string joined;
    for (std::size_t i = 0; i < macro.size(); ++i) {
        if (macro[i] == '\r' && i + 1 < macro.size() && macro[i + 1] == '\n')
            continue;
        joined += macro[i] == '\r' ? '\n' : macro[i];
    }
    if (!joined.empty() && joined.back() == '\n')
        joined.pop_back();
    return joined;
}

// Stands in for the players: a macro whose first line is "ok" completes, any other fails with
// its lines joined as the error text, line breaks included.
std::optional<std::string> RunMacro(const std::vector<std::string>& lines) {
    if (!lines.empty() && lines.front() == "ok")
        return std::nullopt;
    std::string error;
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        error += line + "\r\n";
    }
    return error;
}

std::string_view WithoutLf(const std::string& line) {
    FUZZ_CHECK(!line.empty() && line.back() == '\n');
    return std::string_view(line).substr(0, line.size() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\n'));
    const std::optional<TControlRequest> request = ParseControlRequest(line);
    TControlAnswer answer{false, "bad request"};
    if (request) {
        const std::string again = FormatControlRequest(*request);
        const std::optional<TControlRequest> reread = ParseControlRequest(WithoutLf(again));
        FUZZ_CHECK(reread && reread->Kind == request->Kind && reread->Text == request->Text);
        if (request->Kind == TControlRequest::TKind::Execute) {
            const std::vector<std::string> lines = SplitMacroLines(request->Text);
            std::string joined;
            for (std::size_t i = 0; i < lines.size(); ++i)
                joined += (i == 0 ? "" : "\n") + lines[i];
            FUZZ_CHECK(joined == Rejoined(request->Text));
            const std::optional<std::string> error = RunMacro(lines);
            answer = error ? TControlAnswer{false, *error}
                           : TControlAnswer{true, std::string(MacroProcessed)};
        } else {
            answer = request->Text == ControlItem ? TControlAnswer{true, {}}
                                                  : TControlAnswer{false, "no such item"};
        }
    }
    const std::string sent = FormatControlAnswer(answer);
    FUZZ_CHECK(sent.find('\n') == sent.size() - 1);
    const std::optional<TControlAnswer> received = ParseControlAnswer(WithoutLf(sent));
    FUZZ_CHECK(received && received->Ok == answer.Ok && received->Text == answer.Text);
    return 0;
}
