#pragma once

#include "elem/vorn/graph/Node.h"

namespace vorn {

/// Shows a help text while `activate` is on.
class HelpNode : public Node {
public:
    enum Attr { Activate, AttrCount };

    /// Closes the text, whoever opened it.
    ~HelpNode() override;

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    char* helpName = nullptr;  ///< in the graph's allocator
    bool enabled = false;
};

}  // namespace vorn
