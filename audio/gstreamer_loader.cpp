/*
 * Loads the GStreamer library with dlopen and calls its entry function for the module table, at
 * most once through EnsureGStreamer.
 */
#include "audio/gstreamer.h"
#include "platform/dynamic_library.h"

#include <dlfcn.h>

const GStreamerModule* LoadGStreamerModule(const std::string& path) {
    // Never closed: GStreamer keeps threads and type registrations that cannot be unloaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    using Entry = const GStreamerModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kGStreamerModuleEntry));
    return entry ? entry() : nullptr;
}

const GStreamerModule* EnsureGStreamer() {
    // Concurrent first callers wait for this one load; a null result is kept too, so failure is
    // never retried here.
    static const GStreamerModule* const module =
        LoadGStreamerModule(ExecutableFolder() + kGStreamerModuleFile);
    return module;
}
