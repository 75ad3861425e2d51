// The hands and eyes of an unattended run: a script of pad input, Lua checks, screenshots and device conditions that
// the main loop plays between frames.
#pragma once

#include "elem/kesh/math/Random.h"
#include "platform/Pad.h"
#include "platform/Retrace.h"

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

struct lua_State;

namespace game {

/// One command a line; `#` starts a comment. A command that waits keeps the script where it is until its frames have
/// passed. A `press` holds the button for its frames and then gives the pad one frame with the button up. The Lua of one
/// line (`lua`, `expect`, one check of `until`) has a budget of instructions, so that a line that never ends fails.
class DriveScript {
public:
    static constexpr int kFailedStatus = 3;
    /// 1 MB: some eighty times the longest play-through.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    /// Reads the script; a file that cannot be read, or is larger than `kMaxBytes`, ends the program with
    /// `kFailedStatus`.
    explicit DriveScript(const std::string& path);
    ~DriveScript();

    /// Runs the commands that are due before the next frame. The main loop calls it once per pass.
    void beforeFrame();
    /// The main loop calls this once a pass has been drawn.
    void afterFrame();

    bool finished() const { return done; }
    /// 0 when every line passed; `kFailedStatus` after a failure, which has been reported on standard error.
    int exitStatus() const { return status; }

private:
    struct Line {
        int number;
        std::string text;
    };
    enum class Wait { None, Frames, Press, Random, Until, Shot, Reset, Seek };

    bool runCommand(const Line& line);
    bool continueWaiting();
    void fail(const Line& line, const std::string& reason);
    void finishShot();

    bool press(std::istringstream& words, const Line& line);
    bool setButton(const std::string& name, bool down, const Line& line);
    bool stick(std::istringstream& words, const Line& line);
    /// From here on every random choice of the game draws from a stream that depends on the number alone.
    bool seed(std::istringstream& words, const Line& line);
    bool close(std::istringstream& words, const Line& line);
    /// An open cover given a number of retraces closes by itself after them, so that a load that waits for the disc
    /// inside one pass of the loop sees it come back.
    bool cover(bool open, std::istringstream& words, const Line& line);
    bool devMenu(std::istringstream& words, const Line& line);
    /// The text of the developer menu's page, or of its highlighted line; null while the menu is shut.
    static const char* devMenuText(bool page);
    /// The game's Lua state, with the script's own functions in it; null, and the script failed, before there is one.
    lua_State* luaState(const Line& line);
    bool runLua(const std::string& chunk, const Line& line);
    /// Evaluates a Lua expression; false, and the script failed, when it raised an error.
    bool evaluate(const std::string& expression, bool& result, const Line& line);
    /// Runs the chunk and leaves its results on the stack; false, and the script failed, when it does not compile,
    /// raises an error or runs for longer than a line may.
    bool callChunk(lua_State* state, const std::string& chunk, int resultCount, const Line& line);
    void randomInput();

    std::string path;
    std::vector<Line> lines;
    std::size_t next = 0;
    bool done = false;
    unsigned boundStateSerial = 0;  ///< of the Lua state that has the script's functions
    int status = 0;

    Wait wait = Wait::None;
    int framesLeft = 0;
    std::string waitArgument;  ///< the button of a press, the expression of an until, the file of a shot
    std::minstd_rand random;
    /// Installed by `seed` in place of the game's own random stream, which comes back when the script goes.
    std::unique_ptr<kesh::RandomStream> seededStream;
    kesh::RandomStream* gameStream = nullptr;
    /// Counts down the retraces to a requested close, so that it can fall inside a blocking wait.
    std::unique_ptr<platform::RetraceListener> closeTimer;
    int closeRetracesLeft = 0;
    std::unique_ptr<platform::RetraceListener> coverTimer;
    int coverRetracesLeft = 0;
};

}  // namespace game
