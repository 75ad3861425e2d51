// The software rasteriser keeps some of the code that it compiles, for lines among other things, beyond the end of its
// context, and the desktop's message bus, which SDL opens for a visible window, keeps a buffer to the end. Neither is a
// leak of ours, so a sanitized build does not report them.
#ifdef __SANITIZE_ADDRESS__

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libdbus-1.so\n";
}

// The driver is loaded and unloaded at run time, and its thread-local blocks go with it. The sanitizer's record of
// such blocks outlives them, and the leak check at exit then walks a stale one and dies ("Tracer caught signal 11").
// Our own thread-local data is in the program's static block, which the check searches anyway.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

#endif
