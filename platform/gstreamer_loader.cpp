// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dynamic_library.h"
#include "platform/gstreamer.h"

#include <atomic>
#include <dlfcn.h>

namespace {

// Loads the GStreamer library and shares its function table. LoadGStreamerModule records the first
// table it obtains here, and EnsureGStreamer looks here before loading anything itself.
std::atomic<const GStreamerModule*> firstLoaded = nullptr;

} // namespace

const GStreamerModule* LoadGStreamerModule(const std::string& path) {
    // Never closed: GStreamer keeps threads and type registrations that cannot be unloaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    using Entry = const GStreamerModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kGStreamerModuleEntry));
    const GStreamerModule* module = entry ? entry() : nullptr;
    const GStreamerModule* none = nullptr;
    // The exchange succeeds only while firstLoaded is null, so a later load returns its own table
    // without replacing the first.
    if (module)
        firstLoaded.compare_exchange_strong(none, module);
    return module;
}

const GStreamerModule* EnsureGStreamer() {
    // Initialised once, even with several threads calling; a null result is kept too, so a failed
    // load is not tried again here.
    static const GStreamerModule* const module =
        firstLoaded ? firstLoaded.load()
                    : LoadGStreamerModule(ExecutableFolder() + kGStreamerModuleFile);
    return module;
}
