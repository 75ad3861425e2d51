// mkdisc SOURCE OUT: runs the descriptions in SOURCE and writes the disc folder OUT.
#include "mkdisc/DiscBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    constexpr int kUsageStatus = 2;
    if (argc != 3) {
        std::fputs("usage: mkdisc SOURCE OUT\n", stderr);
        return kUsageStatus;
    }
    try {
        mkdisc::writeDisc(mkdisc::buildDisc(argv[1]), argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
