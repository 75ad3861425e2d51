#include "elem/kesh/memory/StackMem.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/util/Debug.h"

#include <algorithm>

namespace kesh {
namespace {

constexpr std::size_t kBlockAlignment = 32;

struct ScratchStack {
    std::byte* base;
    std::byte* limit;
    StackMem* innermost = nullptr;
};

alignas(kBlockAlignment) std::byte s_builtInBuffer[kScratchStackSize];
constexpr ScratchStack kBuiltInStack{s_builtInBuffer, s_builtInBuffer + kScratchStackSize};

constinit ScratchStack threadStack = kBuiltInStack;

}  // namespace

void stackAllocInitThread(void* buffer, std::size_t size) {
    if (!buffer) {
        threadStack = kBuiltInStack;
        return;
    }
    auto* bytes = static_cast<std::byte*>(buffer);
    threadStack = {std::min(alignUp(bytes, kBlockAlignment), bytes + size), bytes + size};
}

StackMem::StackMem(std::size_t size)
    : outer(threadStack.innermost), start(outer ? outer->end : threadStack.base), end(start) {
    threadStack.innermost = this;
    resize(size);
}

StackMem::~StackMem() {
    threadStack.innermost = outer;
}

std::size_t StackMem::resize(std::size_t size) {
    const std::size_t room = threadStack.limit - start;
    const std::size_t granted = std::min(alignUp(std::min(size, room), kBlockAlignment), room);
    if (start + granted > end && threadStack.innermost != this)
        die("A scratch block cannot grow while a later one is open.");
    end = start + granted;
    return granted;
}

}  // namespace kesh
