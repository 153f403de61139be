// GLib is built without frame pointers, so the sanitizer's fast unwinder stops inside it and a
// leak report cannot say who made an allocation. Tests that load GStreamer's plugins unwind
// fully instead, so that lsan.supp can name the one leak GLib makes on purpose; ten frames reach
// the library loader that names it and keep the slower unwinding short.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0:malloc_context_size=10";
}
