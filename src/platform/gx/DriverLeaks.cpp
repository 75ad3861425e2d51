// The software rasteriser keeps some of the code that it compiles, for lines among other things, beyond the end of its
// context, and the desktop's message bus, which SDL opens for a visible window, keeps a buffer to the end. Neither is a
// leak of ours, so a sanitized build does not report them.
#ifdef __SANITIZE_ADDRESS__

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libdbus-1.so\n";
}

#endif
