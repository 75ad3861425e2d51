// What a receiver reads from the action button's message.
#include "elem/vorn/world/Message.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(ActionButtonMessage, OnlyAPositiveValueIsPressedAndOnlyAChangeIsAnEdge) {
    struct Case {
        float value;
        bool changed;
        bool pressed, justPressed, justReleased;
    };
    constexpr Case kCases[] = {
        {1.0f, true, true, true, false},    // pushed this update
        {0.5f, false, true, false, false},  // held
        {0.0f, true, false, false, true},   // let go: zero is up
        {-0.5f, true, false, false, true},  // below zero is up too
        {0.0f, false, false, false, false},
    };
    for (const Case& c : kCases) {
        const ActionButtonMessage message(nullptr, c.value, c.changed);
        SCOPED_TRACE(testing::Message() << c.value << (c.changed ? " changed" : " unchanged"));
        EXPECT_EQ(message.isPressed(), c.pressed);
        EXPECT_EQ(message.justPressed(), c.justPressed);
        EXPECT_EQ(message.justReleased(), c.justReleased);
        EXPECT_EQ(message.as<ActionButtonMessage>(), &message);
        EXPECT_EQ(message.as<TouchMessage>(), nullptr);
    }
}

}  // namespace
}  // namespace vorn
