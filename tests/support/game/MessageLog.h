// A controller that keeps the messages that its critter hands on, so that tests can see what a critter was told.
#pragma once

#include "elem/vorn/world/Message.h"
#include "main/critter/CritterControl.h"
#include "main/critter/CritterInit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace support {

/// The critter owns it and deletes it with itself.
struct MessageLog : game::CritterControl {
    void onMessage(const vorn::Message& message) override { types.push_back(message.type); }
    bool got(vorn::MessageType type) const { return std::find(types.begin(), types.end(), type) != types.end(); }

    std::vector<vorn::MessageType> types;
};

/// A critter of the species, driven by a `MessageLog` that `log` is pointed at. The world owns the critter.
inline game::Critter& spawnLogged(const char* species, const kesh::Vec3f& position, MessageLog*& log) {
    game::CritterInit init;
    init.species = game::findSpecies(species);
    init.position = position;
    init.control = log = new MessageLog;
    game::Critter* critter = game::newCritter(init);
    if (!critter)
        ADD_FAILURE() << "no critter of the species " << species;
    return *critter;
}

}  // namespace support
