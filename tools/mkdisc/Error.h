// How the writers refuse bad input.
#pragma once

#include <sstream>
#include <stdexcept>

namespace mkdisc {

/// Something that cannot go on the disc. Inside a binding, the description's file and line are put in front.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws an Error whose reason is the arguments, streamed one after another.
template <class... Pieces>
[[noreturn]] void fail(const Pieces&... pieces) {
    std::ostringstream reason;
    (reason << ... << pieces);
    throw Error(reason.str());
}

}  // namespace mkdisc
