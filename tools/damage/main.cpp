// Damages disc files and starts the game on each damaged copy: every start has to end in order or with the game's
// fatal message, never by a signal, a sanitizer's report or a hang.
//
//   damage --program PROGRAM --disc DISC --work FOLDER [--level LEVEL] [--drive SCRIPT] [--cases N] [--frames F]
//          [--seconds S] FILE...
//
// FILE names a file of DISC that LEVEL reads, or the start of the game without a level. For each, N copies (60 unless given) are made, each with one
// byte changed, one bit flipped or the file cut short, mostly in words that look like references within the file. A
// copy in turn stands in for the file in a mirror of the disc under FOLDER, and the game runs LEVEL under the drive
// script SCRIPT, or for F frames (200) without one, for at most S seconds (60). A drive script that fails on a damaged
// copy has done no harm. The program ends with 1 when any start went wrong, or when the game as it is does not read
// FILE or does not end with 0.

#include "elem/records/ResourceFileHeader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

struct Options {
    std::string program, disc, work, level, drive;
    int cases = 60;
    int frames = 200;
    int seconds = 60;
    std::vector<std::string> files;
};

/// What became of one start of the game.
struct Outcome {
    enum class End { Finished, WentOn, Fatal, Failed } end;  ///< went on: past a drive script line that failed
    std::string account;  ///< for a failure: how it ended, and the tail of its standard error
    bool read = false;    ///< whether the game opened the file at all
};

struct Damage {
    enum class Kind { Byte, Bit, Cut } kind;
    std::size_t offset;
    int value;  ///< the new byte, or the bit to flip

    Bytes apply(Bytes bytes) const {
        switch (kind) {
        case Kind::Byte: bytes[offset] = static_cast<char>(value); break;
        case Kind::Bit: bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << value)); break;
        case Kind::Cut: bytes.resize(offset); break;
        }
        return bytes;
    }

    std::string describe() const {
        char text[64];
        switch (kind) {
        case Kind::Byte: std::snprintf(text, sizeof text, "byte 0x%zx set to 0x%02x", offset, value); break;
        case Kind::Bit: std::snprintf(text, sizeof text, "bit %d of byte 0x%zx flipped", value, offset); break;
        case Kind::Cut: std::snprintf(text, sizeof text, "cut at 0x%zx", offset); break;
        }
        return text;
    }
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "damage: %s\n", message.c_str());
    std::exit(1);
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    fs::remove(path);  // which leaves the original that a hard link shares untouched
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The disc again under `mirror`, its files hard links to the originals where the file system allows.
void mirrorDisc(const fs::path& disc, const fs::path& mirror) {
    fs::remove_all(mirror);
    fs::create_directories(mirror);
    fs::copy(disc, mirror, fs::copy_options::recursive | fs::copy_options::create_hard_links);
}

/// The offsets in the file of the words that look like references within the resources section: a stored reference
/// is the distance from itself to its target, so the loader's checks and every reader of a record depend on these.
std::vector<std::size_t> referenceLikeWords(const Bytes& bytes) {
    std::vector<std::size_t> words;
    if (bytes.size() < sizeof(plim::ResourceFileHeader))
        return words;
    const auto& header = *reinterpret_cast<const plim::ResourceFileHeader*>(bytes.data());
    const std::int64_t start = header.resourcesOffset, size = header.resourcesSize;
    if (start + size > static_cast<std::int64_t>(bytes.size()))
        return words;
    for (std::int64_t at = 0; at + 4 <= size; at += 4) {
        const std::int32_t distance = platform::loadBe<std::int32_t>(bytes.data() + start + at);
        if (distance != 0 && distance != 1 && distance % 2 == 0 && at + distance >= 0 && at + distance < size)
            words.push_back(static_cast<std::size_t>(start + at));
    }
    return words;
}

/// Two of three damages fall on a word that looks like a reference; the rest anywhere, the header included.
std::vector<Damage> chooseDamages(const Bytes& bytes, int count, std::mt19937& random) {
    const std::vector<std::size_t> references = referenceLikeWords(bytes);
    const auto below = [&random](std::size_t limit) { return std::uniform_int_distribution<std::size_t>(0, limit - 1)(random); };
    std::vector<Damage> damages;
    for (int i = 0; i < count; ++i) {
        const bool onReference = !references.empty() && i % 3 != 2;
        const std::size_t offset = onReference ? references[below(references.size())] + below(4) : below(bytes.size());
        const auto kind = static_cast<Damage::Kind>(i % 5 == 4 ? 2 : i % 2);
        const int value = kind == Damage::Kind::Bit ? static_cast<int>(below(8))
                                                     : static_cast<int>((bytes[offset] + 1 + below(255)) & 0xFF);
        damages.push_back({kind, offset, value});
    }
    return damages;
}

/// Watches `path` for being opened, from now until `wasOpened`.
class OpenWatch {
public:
    explicit OpenWatch(const fs::path& path) : handle(inotify_init1(IN_NONBLOCK)) {
        if (handle < 0 || inotify_add_watch(handle, path.c_str(), IN_OPEN) < 0)
            fail("cannot watch " + path.string());
    }
    ~OpenWatch() { close(handle); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool wasOpened() const {
        alignas(inotify_event) char events[4096];
        return read(handle, events, sizeof events) > 0;
    }

private:
    int handle;
};

std::string tail(const fs::path& path) {
    const Bytes text = readFile(path);
    const std::size_t keep = std::min<std::size_t>(text.size(), 1500);
    return std::string(text.end() - static_cast<std::ptrdiff_t>(keep), text.end());
}

bool reportsSanitizer(const std::string& text) {
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

/// Reports of the sanitizers end the program with this status.
constexpr int kSanitizerStatus = 86;
/// The game's fatal screen.
constexpr int kFatalStatus = 70;
/// A line of the drive script that failed.
constexpr int kDriveStatus = 3;

class Runner {
public:
    explicit Runner(const Options& options)
        : options(options), work(fs::absolute(options.work)), mirror(work / "disc"), card(work / "card") {
        mirrorDisc(options.disc, mirror);
        if (options.drive.empty())
            std::ofstream(work / "run.drive") << "wait " << options.frames << "\n";
        else
            fs::copy_file(options.drive, work / "run.drive", fs::copy_options::overwrite_existing);
    }

    /// Starts the game with `file` as it stands in the mirror.
    Outcome run(const std::string& file) const {
        fs::remove_all(card);
        fs::create_directories(card);
        const OpenWatch watch(mirror / file);
        const pid_t child = fork();
        if (child < 0)
            fail("cannot start the game");
        if (child == 0)
            startGame();
        Outcome outcome = waitFor(child);
        outcome.read = watch.wasOpened();
        return outcome;
    }

    fs::path inMirror(const std::string& file) const { return mirror / file; }

private:
    [[noreturn]] void startGame() const {
        const std::string sanitizers = "exitcode=" + std::to_string(kSanitizerStatus) + ":detect_leaks=0";
        setenv("OSTRAVEL_DISC", mirror.c_str(), 1);
        setenv("OSTRAVEL_CARD", card.c_str(), 1);
        setenv("OSTRAVEL_DRIVE", (work / "run.drive").c_str(), 1);
        setenv("ASAN_OPTIONS", sanitizers.c_str(), 1);
        setenv("UBSAN_OPTIONS", sanitizers.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        const int errors = open((work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(quiet, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        if (options.level.empty())
            execl(options.program.c_str(), options.program.c_str(), nullptr);
        else
            execl(options.program.c_str(), options.program.c_str(), options.level.c_str(), nullptr);
        _exit(127);
    }

    Outcome waitFor(pid_t child) const {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(options.seconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return {Outcome::End::Failed, "still running after " + std::to_string(options.seconds) + " s"};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::string errors = tail(work / "stderr.txt");
        if (WIFSIGNALED(status))
            return {Outcome::End::Failed, "killed by signal " + std::to_string(WTERMSIG(status)) + "\n" + errors};
        const int code = WEXITSTATUS(status);
        if (reportsSanitizer(errors) || (code != 0 && code != kFatalStatus && code != kDriveStatus))
            return {Outcome::End::Failed, "ended with " + std::to_string(code) + "\n" + errors};
        if (code == kFatalStatus)
            return {Outcome::End::Fatal, errors};
        return {code == 0 ? Outcome::End::Finished : Outcome::End::WentOn, errors};
    }

    const Options& options;
    const fs::path work, mirror, card;
};

/// Runs every damage of one file; false when any went wrong.
bool damageFile(const Runner& runner, const Options& options, const std::string& file) {
    const Bytes original = readFile(fs::path(options.disc) / file);
    const Outcome clean = runner.run(file);
    if (clean.end != Outcome::End::Finished)
        fail(file + " as it is: " + clean.account);
    if (!clean.read)
        fail("the game does not read " + file);

    std::seed_seq seed(file.begin(), file.end());
    std::mt19937 random(seed);
    int read = 0, refused = 0, failed = 0;
    std::set<std::string> otherMessages;  ///< fatal messages that do not name the file
    for (const Damage& damage : chooseDamages(original, options.cases, random)) {
        writeFile(runner.inMirror(file), damage.apply(original));
        const Outcome outcome = runner.run(file);
        read += outcome.read;
        refused += outcome.end == Outcome::End::Fatal;
        if (outcome.end == Outcome::End::Fatal && outcome.account.find(file) == std::string::npos)
            otherMessages.insert(outcome.account);
        if (outcome.end == Outcome::End::Failed) {
            ++failed;
            std::printf("%s, %s: %s\n", file.c_str(), damage.describe().c_str(), outcome.account.c_str());
        }
    }
    fs::remove(runner.inMirror(file));
    fs::copy_file(fs::path(options.disc) / file, runner.inMirror(file));
    std::printf("%s: %d damaged copies, %d read, %d refused, %d went wrong\n", file.c_str(), options.cases, read,
                refused, failed);
    for (const std::string& message : otherMessages)
        std::printf("  refused without naming the file: %s", message.c_str());
    return failed == 0;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (++i == argc)
                fail(argument + " wants a value");
            return argv[i];
        };
        if (argument == "--program")
            options.program = value();
        else if (argument == "--disc")
            options.disc = value();
        else if (argument == "--work")
            options.work = value();
        else if (argument == "--level")
            options.level = value();
        else if (argument == "--drive")
            options.drive = value();
        else if (argument == "--cases")
            options.cases = std::stoi(value());
        else if (argument == "--frames")
            options.frames = std::stoi(value());
        else if (argument == "--seconds")
            options.seconds = std::stoi(value());
        else
            options.files.push_back(argument);
    }
    if (options.program.empty() || options.disc.empty() || options.work.empty() || options.files.empty())
        fail("usage: damage --program P --disc D --work W [--level L] [--drive SCRIPT] [--cases N] [--frames F] "
             "[--seconds S] FILE...");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const Runner runner(options);
    bool unharmed = true;
    for (const std::string& file : options.files)
        unharmed = damageFile(runner, options, file) && unharmed;
    return unharmed ? 0 : 1;
}
