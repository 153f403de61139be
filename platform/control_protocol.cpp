// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control_protocol.h"

namespace {

constexpr std::string_view ExecuteWord = "execute";
constexpr std::string_view RequestWord = "request";
constexpr std::string_view ShowWord = "show";
constexpr std::string_view OkWord = "ok";
constexpr std::string_view ErrorWord = "error";

std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

// Null for a NUL byte, a raw LF or an escape other than the three.
std::optional<std::string> Unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0' || c == '\n')
            return std::nullopt;
        if (c != '\\') {
            plain += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            plain += '\\';
            break;
        case 'r':
            plain += '\r';
            break;
        case 'n':
            plain += '\n';
            break;
        default:
            return std::nullopt;
        }
    }
    return plain;
}

std::string FormatLine(std::string_view word, std::string_view text) {
    std::string line(word);
    if (!text.empty()) {
        line += ' ';
        line += Escape(text);
    }
    line += '\n';
    return line;
}

struct TLine {
    std::string_view Word;
    std::string Text;
};

std::optional<TLine> ParseLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
    std::optional<std::string> text = Unescape(rest);
    if (!text)
        return std::nullopt;
    return TLine{word, std::move(*text)};
}

} // namespace

std::string FormatControlRequest(const TControlRequest& request) {
    switch (request.Kind) {
    case TControlRequest::TKind::Execute:
        return FormatLine(ExecuteWord, request.Text);
    case TControlRequest::TKind::Request:
        return FormatLine(RequestWord, request.Text);
    case TControlRequest::TKind::Show:
        break;
    }
    return FormatLine(ShowWord, {});
}

std::optional<TControlRequest> ParseControlRequest(std::string_view line) {
    std::optional<TLine> parsed = ParseLine(line);
    if (!parsed)
        return std::nullopt;
    if (parsed->Word == ExecuteWord)
        return TControlRequest{TControlRequest::TKind::Execute, std::move(parsed->Text)};
    if (parsed->Word == RequestWord)
        return TControlRequest{TControlRequest::TKind::Request, std::move(parsed->Text)};
    if (parsed->Word == ShowWord && parsed->Text.empty())
        return TControlRequest{TControlRequest::TKind::Show, {}};
    return std::nullopt;
}

std::string FormatControlAnswer(const TControlAnswer& answer) {
    return FormatLine(answer.Ok ? OkWord : ErrorWord, answer.Text);
}

std::optional<TControlAnswer> ParseControlAnswer(std::string_view line) {
    std::optional<TLine> parsed = ParseLine(line);
    if (!parsed || (parsed->Word != OkWord && parsed->Word != ErrorWord))
        return std::nullopt;
    return TControlAnswer{parsed->Word == OkWord, std::move(parsed->Text)};
}

std::vector<std::string> SplitMacroLines(std::string_view macro) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < macro.size()) {
        const std::size_t end = macro.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(macro.substr(start));
            break;
        }
        lines.emplace_back(macro.substr(start, end - start));
        start = end + 1;
        if (macro[end] == '\r' && start < macro.size() && macro[start] == '\n')
            ++start;
    }
    return lines;
}
