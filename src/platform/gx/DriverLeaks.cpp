// The software rasteriser keeps some of the code that it compiles, for lines among other things, beyond the end of its
// context. That is no leak of ours, so a sanitized build does not report it.
#ifdef __SANITIZE_ADDRESS__

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\n";
}

#endif
