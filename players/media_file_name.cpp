// The name the labels give the current playlist entry.
#include "app/clock.h"

std::string_view TClock::CurrentMediaFileName() const {
    if (Playlist.empty())
        return "No file(s)";
    if (MediaIndex >= Playlist.size())
        return {}; // the list was reloaded shorter than the index
    std::string_view name = Playlist[MediaIndex];
    name.remove_prefix(name.rfind('/') + 1); // npos + 1 is 0: no folder
    // Cut from the end up to and including the last "."; a name without one ends up empty.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
}
