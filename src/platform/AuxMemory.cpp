/*
 * Posting links a request to the tail of a shared list, and the outermost post drains that list
 * into one static array.
 */
#include "platform/AuxMemory.h"

#include "platform/Os.h"

#include <algorithm>

namespace platform {
namespace {

std::uint8_t s_memory[ARGetSize()];
ARQRequest* s_queue = nullptr;
bool s_serving = false;

void serveFirstRequest() {
    ARQRequest* request = s_queue;
    // Unlinked before the callback runs, since the callback may post this same request again.
    s_queue = request->next;
    std::copy_n(static_cast<const std::uint8_t*>(request->source), request->length, s_memory + request->address);
    if (request->callback)
        request->callback(request);
}

}  // namespace

std::span<const std::uint8_t> auxMemory() {
    return s_memory;
}

void ARQPostRequest(ARQRequest* request) {
    // The length is compared with the room left, because address plus length could wrap in 32
    // bits.
    if (request->address > ARGetSize() || request->length > ARGetSize() - request->address)
        OSFatal("A transfer runs past the end of auxiliary memory.");

    const InterruptLock lock;
    ARQRequest** end = &s_queue;
    while (*end)
        end = &(*end)->next;
    *end = request;
    request->next = nullptr;

    if (s_serving)
        return;
    s_serving = true;
    while (s_queue)
        serveFirstRequest();
    s_serving = false;
}

}  // namespace platform
