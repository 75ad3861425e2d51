/*
 * Turns a pad state into a fixed-size record and back, and passes one such record per frame to or
 * from a caller's stream. encode and decode must visit the same fields in the same order, because
 * a record carries no names or tags, so a change to one needs the same change to the other.
 * Recording and playback each keep their own stream pointer, set by the start call and cleared by
 * the end call, and a frame call without it returns false.
 */
#include "main/devtools/ControllerRecorder.h"

#include "main/devtools/ByteStreams.h"

#include <bit>
#include <cstdint>

namespace game {
namespace controllerrecord {
namespace {

class Writer {
public:
    explicit Writer(Bytes& bytes) : bytes(bytes) {}

    // The highest byte goes first whatever the host's own order is: 0x12345678 is written as 12 34
    // 56 78. The position is not checked against the array, so the fields that encode writes must
    // add up to kSize.
    void word(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes[at++] = static_cast<unsigned char>(value >> shift);
    }
    // The bits are kept as they are, so a float comes back exactly: 1.0f travels as the word
    // 0x3F800000.
    void number(float value) { word(std::bit_cast<std::uint32_t>(value)); }
    void vector(const kesh::Vec2f& value) { number(value.x), number(value.y); }
    void buttons(const kesh::ButtonArray<float>& values) {
        for (float value : values)
            number(value);
    }

private:
    Bytes& bytes;
    std::size_t at = 0;
};

class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes(bytes) {}

    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | bytes[at++];
        return value;
    }
    float number() { return std::bit_cast<float>(word()); }
    kesh::Vec2f vector() {
        const float x = number();
        return {x, number()};
    }
    void buttons(kesh::ButtonArray<float>& values) {
        for (float& value : values)
            value = number();
    }

private:
    const Bytes& bytes;
    std::size_t at = 0;
};

}  // namespace

Bytes encode(const kesh::ControllerState& state) {
    Bytes bytes{};
    Writer out(bytes);
    out.word(0);
    // These commas are operators, which run left to right, so the order of the fields in the
    // record is fixed.
    out.vector(state.mainStick), out.vector(state.cStick), out.vector(state.dpad);
    out.vector(state.injectedMainStick), out.vector(state.injectedCStick), out.vector(state.injectedDpad);
    out.buttons(state.buttons), out.buttons(state.previousButtons), out.buttons(state.injectedButtons);
    out.number(state.rumble);
    for (bool flag : state.acknowledged)
        out.word(flag ? 1 : 0);
    out.word(state.connected ? 1 : 0);
    out.word(state.wasConnected ? 1 : 0);
    out.word(static_cast<std::uint32_t>(state.port));
    return bytes;
}

void decode(const Bytes& bytes, kesh::ControllerState& state) {
    Reader in(bytes);
    // The reserved word is read just to move the position on to the first stick; its value is
    // ignored.
    in.word();
    state.mainStick = in.vector(), state.cStick = in.vector(), state.dpad = in.vector();
    state.injectedMainStick = in.vector(), state.injectedCStick = in.vector(), state.injectedDpad = in.vector();
    in.buttons(state.buttons), in.buttons(state.previousButtons), in.buttons(state.injectedButtons);
    state.rumble = in.number();
    for (bool& flag : state.acknowledged)
        flag = in.word() != 0;
    state.connected = in.word() != 0;
    state.wasConnected = in.word() != 0;
    // A negative port survives the trip: -1 is stored as 0xFFFFFFFF and comes back as -1.
    state.port = static_cast<int>(in.word());
}

}  // namespace controllerrecord

bool ControllerRecorder::startRecording(IWriteStream& stream) {
    writeStream = &stream;
    recordingFlag = 1;
    state = {};
    return true;
}

bool ControllerRecorder::recordFrame(kesh::ControllerState& frame) {
    if (!writeStream)
        return false;
    const controllerrecord::Bytes bytes = controllerrecord::encode(frame);
    unsigned len = controllerrecord::kSize;
    return writeStream->write(bytes.data(), len);
}

bool ControllerRecorder::endRecording() {
    writeStream = nullptr;
    recordingFlag = 0;
    return true;
}

bool ControllerRecorder::startPlayback(IReadStream& stream) {
    readStream = &stream;
    playingFlag = 1;
    state = {};
    return true;
}

bool ControllerRecorder::playFrame(kesh::ControllerState& frame) {
    if (!readStream)
        return false;
    // The bytes land in a local buffer first and a short read skips decode, so the frame then
    // keeps what it held before the call.
    controllerrecord::Bytes bytes{};
    unsigned len = controllerrecord::kSize;
    const bool whole = readStream->read(bytes.data(), len);
    if (whole)
        controllerrecord::decode(bytes, frame);
    return whole;
}

bool ControllerRecorder::endPlayback() {
    readStream = nullptr;
    playingFlag = 0;
    return true;
}

}  // namespace game
