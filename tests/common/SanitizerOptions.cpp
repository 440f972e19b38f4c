// Options the sanitizer runtime reads before ASAN_OPTIONS, which still adds to them or overrides them.
//
// The runtime of GCC 12 and earlier takes a block of dynamic thread-local storage that happens to begin
// 16 bytes into a page for an old glibc header and reads a bogus range from it; the leak check at exit
// then crashes ("Tracer caught signal 11") after a test that passed. Where the block lands depends on the
// whole heap, so the crash comes and goes with unrelated changes (here, GL tests that open several
// contexts). Not intercepting __tls_get_addr avoids it; leaks the check would find through such blocks
// are the GL driver's, which tools/lsan.supp suppresses anyway.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// The same fault reached through the leak check's scan of thread-local blocks ("Tracer caught signal 11"
// after a GL test that passed): it does not scan them. What only they hold is the dynamic loader's and
// GLib's bookkeeping (tools/lsan.supp names the GL drivers' own).
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dl_map_object_deps\n"
           "leak:add_to_global_resize\n"
           "leak:dl_open_worker\n"
           "leak:libglib-2.0\n";
}
