// Game controllers that a test plugs into the running game and pulls out again, through SDL's virtual joysticks.
// Loaded into the game with LD_PRELOAD, a thread of its own reads commands that the test appends to the file
// VIRTUAL_PAD_COMMANDS names, one a line:
//   plug PAD                    attaches pad PAD (0 to 3) as a game controller
//   pull PAD                    detaches it
//   press PAD BUTTON            a, b, x, y, start, leftshoulder, dpup and the others of SDL's controller names
//   release PAD BUTTON
//   axis PAD AXIS VALUE         leftx, lefty, rightx, righty, lefttrigger, righttrigger; -32768 to 32767
// What the game does with the pads goes to the file VIRTUAL_PAD_LOG, one line each: "plugged PAD", "pulled PAD",
// "port PAD PORT" when the game tells a pad its port, and "rumble PAD LOW HIGH" for each rumble it asks of one.
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kPads = 4;
constexpr auto kPollPeriod = std::chrono::milliseconds(10);

std::mutex s_logMutex;
std::FILE* s_log = nullptr;

[[gnu::format(printf, 1, 2)]] void log(const char* format, ...) {
    const std::lock_guard lock(s_logMutex);
    if (!s_log)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(s_log, format, arguments);
    va_end(arguments);
    std::fputc('\n', s_log);
    std::fflush(s_log);
}

struct Pad {
    int number = 0;
    SDL_JoystickID instance = -1;
    int deviceIndex = -1;
};

std::array<Pad, kPads> s_pads;

void setPlayerIndex(void* pad, int port) {
    log("port %d %d", static_cast<Pad*>(pad)->number, port);
}

int rumble(void* pad, Uint16 low, Uint16 high) {
    log("rumble %d %d %d", static_cast<Pad*>(pad)->number, low, high);
    return 0;
}

/// The device index of the joystick that has the instance id, or -1.
int deviceOf(SDL_JoystickID instance) {
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == instance)
            return device;
    }
    return -1;
}

SDL_Joystick* joystickOf(const Pad& pad) {
    return pad.instance < 0 ? nullptr : SDL_JoystickFromInstanceID(pad.instance);
}

void plug(Pad& pad) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual test pad";
    desc.userdata = &pad;
    desc.SetPlayerIndex = setPlayerIndex;
    desc.Rumble = rumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) {
        std::fprintf(stderr, "The virtual pad could not be attached: %s\n", SDL_GetError());
        return;
    }
    pad.instance = SDL_JoystickGetDeviceInstanceID(device);
    // Holds the joystick open, so that its buttons and axes can be set while the game has not opened it yet.
    SDL_JoystickOpen(device);
    log("plugged %d", pad.number);
}

void pull(Pad& pad) {
    if (SDL_Joystick* joystick = joystickOf(pad)) {
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(deviceOf(pad.instance));
    }
    pad.instance = -1;
    log("pulled %d", pad.number);
}

void run(const std::string& line) {
    std::istringstream words(line);
    std::string command, name;
    int number = -1;
    words >> command >> number;
    if (number < 0 || number >= kPads)
        return;
    Pad& pad = s_pads[number];
    if (command == "plug")
        plug(pad);
    else if (command == "pull")
        pull(pad);
    else if (command == "press" || command == "release") {
        words >> name;
        SDL_JoystickSetVirtualButton(joystickOf(pad), SDL_GameControllerGetButtonFromString(name.c_str()),
                                     command == "press");
    } else if (command == "axis") {
        int value = 0;
        words >> name >> value;
        SDL_JoystickSetVirtualAxis(joystickOf(pad), SDL_GameControllerGetAxisFromString(name.c_str()),
                                   static_cast<Sint16>(value));
    }
}

/// Waits for the game to start its controllers, then follows the command file as it grows.
void follow(std::string commands) {
    while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        std::this_thread::sleep_for(kPollPeriod);
    std::ifstream file;
    std::string pending;
    for (std::streamoff done = 0;; std::this_thread::sleep_for(kPollPeriod)) {
        file.close();
        file.clear();
        file.open(commands);
        file.seekg(done);
        for (char character; file.get(character); ++done) {
            if (character != '\n') {
                pending += character;
                continue;
            }
            SDL_LockJoysticks();
            run(pending);
            SDL_UnlockJoysticks();
            pending.clear();
        }
    }
}

[[gnu::constructor]] void start() {
    const char* commands = std::getenv("VIRTUAL_PAD_COMMANDS");
    const char* logFile = std::getenv("VIRTUAL_PAD_LOG");
    if (!commands || !logFile)
        return;
    s_log = std::fopen(logFile, "w");
    for (int number = 0; number < kPads; ++number)
        s_pads[number].number = number;
    std::thread(follow, std::string(commands)).detach();
}

}  // namespace
