// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/line_short_name.h"

#include <algorithm>
#include <vector>

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so each byte that fails this test begins a
// character.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t Characters(std::string_view text) {
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return !Continuation(c); }));
}

// The first `count` characters of `text`.
std::string_view Leading(std::string_view text, std::size_t count) {
    // The loop stops at the byte that begins character `count` + 1, so a character of several
    // bytes is never split; shorter text comes back whole.
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if (!Continuation(text[end]) && seen++ == count)
            break;
    }
    return text.substr(0, end);
}

bool Lowercase(char c) {
    return c >= 'a' && c <= 'z';
}

bool Vowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// The first letter and the letters after it that are not vowels, a doubled letter once.
// Short words, and words without a small letter (acronyms, numbers), stay whole.
std::string Skeleton(const std::string& word) {
    if (Characters(word) <= 3 || std::none_of(word.begin(), word.end(), Lowercase))
        return word;
    std::string skeleton = word.substr(0, 1);
    for (std::size_t i = 1; i < word.size(); ++i) {
        // Compared with the last letter kept, not the one before in the word, so dropped vowels
        // can bring equal letters together: "banana" gives "bn".
        const bool doubled = Lowercase(word[i]) && word[i] == skeleton.back();
        if (!Vowel(word[i]) && !doubled)
            skeleton += word[i];
    }
    return skeleton;
}

std::string Join(const std::vector<std::string>& words, std::string_view separator) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : std::string(separator)) + word;
    return text;
}

} // namespace

std::string LineShortName(std::string_view name) {
    if (Characters(name) <= ShortNameCharacters)
        return std::string(name);

    std::vector<std::string> words;
    for (std::size_t at = 0; at < name.size();) {
        // Without a further space, find gives npos and min makes it the end of the name. Runs of
        // spaces add no empty words.
        const std::size_t end = std::min(name.find(' ', at), name.size());
        if (end > at)
            words.emplace_back(name.substr(at, end - at));
        at = end + 1;
    }
    std::string index;
    const auto isIndex = [](const std::string& word) {
        return word.size() <= 3 &&
               std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Set aside before shortening, so that neither abbreviating nor cutting reaches it. It takes
    // at most 4 characters with its space, which leaves `room` at 6 or more.
    if (words.size() > 1 && isIndex(words.back())) {
        index = " " + words.back();
        words.pop_back();
    }
    const std::size_t room = ShortNameCharacters - index.size();

    // Abbreviate the longest word that still shrinks (of equals, the later one) until it fits.
    while (Characters(Join(words, " ")) > room) {
        // words.size() stands for "none found".
        std::size_t longest = words.size();
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (Skeleton(words[i]) != words[i] &&
                (longest == words.size() || words[i].size() >= words[longest].size()))
                longest = i;
        }
        if (longest == words.size())
            break;
        // A skeleton has nothing more to lose, so each word changes at most once and the loop
        // ends.
        words[longest] = Skeleton(words[longest]);
    }
    // "Headphone Playback 2" has room for 8: "Hdphn Plybck" is still too long, "HdphnPlybck" too,
    // and the cut gives "HdphnPly 2".
    std::string body = Join(words, " ");
    if (Characters(body) > room)
        body = Join(words, "");
    return std::string(Leading(body, room)) + index;
}
