// mkfont OUT.cpp: bakes the font that the game carries in its own data, as a source file.
#include "mkdisc/FontBaker.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>

namespace {

void writeSource(const char* path, mkdisc::ByteSpan record) {
    constexpr std::size_t kBytesPerLine = 24;

    std::ofstream out(path);
    out << "// Made by mkfont.\n"
        << "namespace vorn::ui {\n"
        << "alignas(32) unsigned char g_builtInFontData[] = {";
    // A line break comes before bytes 0, 24, 48 and so on, so the first follows the opening brace.
    // The int conversion matters: an unsigned char would be written as a character, not a number.
    for (std::size_t i = 0; i < record.size(); ++i)
        out << (i % kBytesPerLine == 0 ? "\n" : "") << int{record[i]} << ',';
    out << "\n};\n}\n";
    // Flushing brings out errors still held in the buffer. A file that could not be opened is
    // caught here too, as the stream stays failed through all the writes.
    if (!out.flush())
        throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int kUsageStatus = 2;
    if (argc != 2) {
        std::fputs("usage: mkfont OUT.cpp\n", stderr);
        return kUsageStatus;
    }
    try {
        // The baked font is a temporary that lives until the whole call ends, so its bytes stay
        // valid while they are written.
        writeSource(argv[1], mkdisc::bakeFont({}).bytes());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
