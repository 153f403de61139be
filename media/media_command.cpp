// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_command.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// Splits a command string into tokens and reads them from the front into a MediaCommand: token 0
// selects the verb, token 1 is the device, and a Words cursor hands the rest to the parameter
// readers. Each reader consumes what it recognises and stores it through SetOnce, so a repeated
// parameter is an error, and the first error ends the parse. Combinations are judged after the
// last word. Times stay unpacked fields here, because packing them depends on the device's time
// format. The two name functions at the end turn codes back into words.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Searched in both directions. "milliseconds" must stay ahead of "ms", because MediaTimeFormatName
// returns the first name with a matching format.
constexpr std::pair<std::string_view, TMPTimeFormats> TimeFormatNames[] = {
    {"milliseconds", tfMilliseconds},
    {"ms", tfMilliseconds},
    {"hms", tfHMS},
    {"msf", tfMSF},
    {"frames", tfFrames},
    {"tmsf", tfTMSF},
};

// A quote counts only where a token starts: a"b c" gives the tokens a"b and c". A quoted token may
// be empty, and one without its closing quote is meBadParameter.
TMediaError Tokenize(std::string_view text, std::vector<std::string>& tokens) {
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        if (i == text.size()) {
            return meOk;
        }
        std::size_t end;
        if (text[i] == '"') {
            end = text.find('"', i + 1);
            if (end == std::string_view::npos) {
                return meBadParameter;
            }
            tokens.emplace_back(text.substr(i + 1, end - i - 1));
            // Steps past the closing quote. No blank is needed after it, so "my song"x gives my
            // song and x.
            ++end;
        } else {
            end = i;
            while (end < text.size() && !IsBlank(text[end])) {
                ++end;
            }
            tokens.emplace_back(text.substr(i, end - i));
        }
        i = end;
    }
}

// The whole text must be decimal digits that fit 32 bits: "007" gives 7, while "3x" stops early
// and "4294967296" overflows, and both give nullopt.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Reads one to Fields.size() numbers separated by colons: "1:02:30" gives the fields 1, 2, 30 and
// Count 3. An empty field, as in "1::2" or "1:", fails in ParseNumber.
std::optional<MediaTimeText> ParseTime(std::string_view text) {
    MediaTimeText time;
    for (;;) {
        const auto colon = text.find(':');
        const auto field = ParseNumber(text.substr(0, colon));
        // The count is checked before the store below, so one field too many is refused instead of
        // written past the array.
        if (!field || time.Count == int(time.Fields.size())) {
            return std::nullopt;
        }
        time.Fields[time.Count++] = *field;
        if (colon == std::string_view::npos) {
            return time;
        }
        text.remove_prefix(colon + 1);
    }
}

// The tokens after the device name, consumed from the front.
class Words {
public:
    explicit Words(const std::vector<std::string>& tokens) : tokens_(tokens) {}

    bool Done() const { return next_ == tokens_.size(); }
    // Consumes the words of the phrase ("number of tracks") when the next tokens are these.
    bool Take(std::string_view phrase) {
        // Matching advances a copy, so a phrase that fails halfway consumes nothing: "number of"
        // leaves next_ unchanged when "number of tracks" is tried.
        std::size_t i = next_;
        for (;;) {
            const auto blank = phrase.find(' ');
            // Only the token is lowered, so phrases must be passed in lower case.
            if (i == tokens_.size() || MediaLower(tokens_[i]) != phrase.substr(0, blank)) {
                return false;
            }
            ++i;
            if (blank == std::string_view::npos) {
                next_ = i;
                return true;
            }
            phrase.remove_prefix(blank + 1);
        }
    }
    // Takes the next token as written, even when it is also a keyword: in "open cdaudio alias
    // wait" the alias is wait.
    std::optional<std::string> Value() {
        if (Done()) {
            return std::nullopt;
        }
        return tokens_[next_++];
    }

private:
    // Held by reference, so the token vector must outlive this object.
    const std::vector<std::string>& tokens_;
    // At least two tokens must exist, since Done() tests for equality and would not become true
    // from beyond the end.
    std::size_t next_ = 2; // after the verb and the device
};

// A second value is refused even when it equals the first. "door open door closed" fails here too,
// as both phrases fill the same field.
template <typename T> TMediaError SetOnce(std::optional<T>& field, T value) {
    if (field) {
        return meBadParameter;
    }
    field = value;
    return meOk;
}

TMediaError SetOnce(bool& flag) {
    if (flag) {
        return meBadParameter;
    }
    flag = true;
    return meOk;
}

// An empty string stands for "not given yet", so an empty value such as alias "" cannot be stored
// and counts as missing.
TMediaError SetOnce(std::string& field, std::optional<std::string> value) {
    if (!field.empty()) {
        return meBadParameter;
    }
    if (!value || value->empty()) {
        return meMissingParameter;
    }
    field = MediaLower(*value);
    return meOk;
}

std::optional<TMPTimeFormats> TimeFormatNamed(const std::string& name) {
    for (const auto& [text, format] : TimeFormatNames) {
        if (MediaLower(name) == text) {
            return format;
        }
    }
    return std::nullopt;
}

// The value after a keyword, read by parse; meMissingParameter without one, meBadParameter
// when parse finds it malformed.
template <typename T, typename Parse>
TMediaError TakeValue(Words& words, std::optional<T>& field, Parse parse) {
    const auto text = words.Value();
    if (!text) {
        return meMissingParameter;
    }
    const std::optional<T> value = parse(*text);
    return value ? SetOnce(field, *value) : meBadParameter;
}

// Limits tracks to 1..255, which keeps 0 free to mean "no track" in MediaDevice::Status.
std::optional<int> TrackNumber(const std::string& text) {
    const auto number = ParseNumber(text);
    if (!number || *number < 1 || *number > 255) {
        return std::nullopt;
    }
    return int(*number);
}

// One parameter of the command's verb, or meBadParameter when the next words are none.
TMediaError TakeParameter(Words& words, MediaCommand& c) {
    using Item = MediaStatusItem;
    switch (c.Verb) {
    case MediaVerb::Open:
        if (words.Take("type")) {
            return SetOnce(c.Type, words.Value());
        }
        if (words.Take("alias")) {
            return SetOnce(c.Alias, words.Value());
        }
        if (words.Take("shareable")) {
            return SetOnce(c.Shareable);
        }
        break;
    case MediaVerb::Play:
        if (words.Take("from")) {
            return TakeValue(words, c.From, ParseTime);
        }
        if (words.Take("to")) {
            return TakeValue(words, c.To, ParseTime);
        }
        break;
    case MediaVerb::Set:
        if (words.Take("door open")) {
            return SetOnce(c.DoorOpen, true);
        }
        if (words.Take("door closed")) {
            return SetOnce(c.DoorOpen, false);
        }
        if (words.Take("time format")) {
            return TakeValue(words, c.TimeFormat, TimeFormatNamed);
        }
        break;
    case MediaVerb::Status: {
        // No phrase here is the beginning of another, so their order does not decide a match. A
        // second item in the same command is refused by SetOnce.
        static constexpr std::pair<std::string_view, Item> items[] = {
            {"mode", Item::Mode},
            {"position", Item::Position},
            {"start position", Item::Start},
            {"length", Item::Length},
            {"number of tracks", Item::NumberOfTracks},
            {"current track", Item::CurrentTrack},
            {"media present", Item::MediaPresent},
            {"ready", Item::Ready},
            {"time format", Item::TimeFormat},
        };
        for (const auto& [phrase, item] : items) {
            if (words.Take(phrase)) {
                return SetOnce(c.Item, item);
            }
        }
        if (words.Take("track")) {
            return TakeValue(words, c.Track, TrackNumber);
        }
        break;
    }
    // These verbs have no parameters of their own; "wait" and "notify" were tried by the caller
    // before this function.
    case MediaVerb::Close:
    case MediaVerb::Stop:
    case MediaVerb::Pause:
    case MediaVerb::Resume:
        break;
    }
    return meBadParameter;
}

// Runs after all the words are read because their order is free: "status cdaudio track 3 length"
// is as good as "length track 3".
TMediaError CheckComplete(const MediaCommand& c) {
    if (c.Verb == MediaVerb::Set && !c.DoorOpen && !c.TimeFormat) {
        return meMissingParameter;
    }
    if (c.Verb == MediaVerb::Status) {
        if (!c.Item) {
            return meMissingParameter;
        }
        if (c.Track && c.Item != MediaStatusItem::Position && c.Item != MediaStatusItem::Length) {
            return meBadParameter;
        }
    }
    return meOk;
}

} // namespace

TMediaError ParseMediaCommand(std::string_view text, MediaCommand& command) {
    static constexpr std::pair<std::string_view, MediaVerb> verbs[] = {
        {"open", MediaVerb::Open}, {"close", MediaVerb::Close},   {"play", MediaVerb::Play},
        {"stop", MediaVerb::Stop}, {"pause", MediaVerb::Pause},   {"resume", MediaVerb::Resume},
        {"set", MediaVerb::Set},   {"status", MediaVerb::Status},
    };
    std::vector<std::string> tokens;
    if (const auto error = Tokenize(text, tokens)) {
        return error;
    }
    // A tokenizing error returns before this reset and leaves the caller's record untouched; later
    // errors leave it partly filled.
    command = MediaCommand{};
    const auto verb = std::find_if(std::begin(verbs), std::end(verbs), [&](const auto& v) {
        // Text without tokens matches no verb and ends as meUnknownCommand.
        return !tokens.empty() && MediaLower(tokens[0]) == v.first;
    });
    if (verb == std::end(verbs)) {
        return meUnknownCommand;
    }
    command.Verb = verb->second;
    // Also establishes the two tokens that Words starts behind. A device written as "" counts as
    // missing.
    if (tokens.size() < 2 || tokens[1].empty()) {
        return meMissingDevice;
    }
    command.Device = tokens[1];
    Words words(tokens);
    while (!words.Done()) {
        if (words.Take("wait")) {
            if (const auto error = SetOnce(command.Wait)) {
                return error;
            }
        } else if (words.Take("notify")) {
            if (const auto error = SetOnce(command.Notify)) {
                return error;
            }
        } else if (const auto error = TakeParameter(words, command)) {
            return error;
        }
    }
    return CheckComplete(command);
}

std::string_view MediaTimeFormatName(TMPTimeFormats format) {
    for (const auto& [name, named] : TimeFormatNames) {
        if (named == format) {
            return name;
        }
    }
    return "unknown";
}

std::string_view MediaModeName(TMPModes mode) {
    // Indexed by the TMPModes value, so the order must follow the enumeration: 5 gives "paused",
    // and 7 or more gives "unknown".
    static constexpr std::string_view names[] = {"not ready", "stopped", "playing", "recording",
                                                 "seeking",   "paused",  "open"};
    return mode < std::size(names) ? names[mode] : "unknown";
}
