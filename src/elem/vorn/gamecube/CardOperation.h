// The memory-card service's units of work, and the thread that runs them.
#pragma once

#include "elem/vorn/gamecube/MemCard.h"
#include "platform/Card.h"

#include <initializer_list>
#include <memory>

namespace vorn::mc {

/// The result for an answer of the card. `Ready` and `NoCard` always have their own; of the other answers only those
/// in `toldApart` do, and the rest are `OtherError`.
Result toResult(platform::CardAnswer answer, std::initializer_list<platform::CardAnswer> toldApart = {});

class Operation {
public:
    explicit Operation(SlotIdentifier slot) : slot(static_cast<int>(slot)) {}
    virtual ~Operation() = default;

    /// Hands the operation to the worker, after waiting for the one that may still be running.
    static void queue(std::unique_ptr<Operation> operation);
    /// Runs on the worker thread.
    virtual Result run() = 0;

protected:
    int slot;
};

/// Has the card mounted while it runs, even one that needs formatting.
class MountOperation : public Operation {
public:
    using Operation::Operation;
    Result run() final;

private:
    virtual Result afterMount() = 0;
};

/// Runs only on a card whose file system is sound.
class CheckOperation : public MountOperation {
public:
    using MountOperation::MountOperation;

private:
    Result afterMount() final;
    virtual Result afterCheck() = 0;
};

}  // namespace vorn::mc
