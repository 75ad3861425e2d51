// Auxiliary memory, from which the voices play: a space of 32-bit addresses that is filled through a transfer queue.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

/// The first address that programs may use.
constexpr std::uint32_t ARGetBaseAddress() {
    return 0x4000;
}

constexpr std::uint32_t ARGetSize() {
    return 16 << 20;
}

/// All of it, indexed by address and zero at start, as the sound hardware sees it.
std::span<const std::uint8_t> auxMemory();

/// A transfer from main memory. It belongs to the queue from the post until its callback is called.
struct ARQRequest {
    using Callback = void (*)(ARQRequest* request);

    const void* source = nullptr;
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    Callback callback = nullptr;  ///< runs as an interrupt; may be null
    ARQRequest* next = nullptr;
};

/// Requests are served in order, and all are complete when the outermost post returns: one that a callback posts
/// waits until that callback has returned. A transfer beyond the end of the memory is fatal.
void ARQPostRequest(ARQRequest* request);

}  // namespace platform
