// Options the sanitizer runtime reads before ASAN_OPTIONS, which still adds to them or overrides them, in the
// game of a sanitizer build and in every test suite.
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

#ifdef GAME_LSAN_SUPPRESSIONS
// The same fault reached through the leak check's scan of thread-local blocks ("Tracer caught signal 11"
// after a GL test that passed): it does not scan them. What only they hold is the dynamic loader's and
// GLib's bookkeeping, which tools/lsan.supp suppresses. The file is named here as well as in LSAN_OPTIONS
// (which wins) so that the build's own runs of the tests, which list them, read it too.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0:suppressions=" GAME_LSAN_SUPPRESSIONS;
}
#endif
