/*
 * Checks the two ways in which things die: queued by destroyThing and deleted by the next purge of
 * the sim, or deleted by the cleaner that owns what belongs to the level. Each Mortal adds its
 * letter to a shared string as it dies, so one comparison shows both the order and that nothing
 * died twice.
 */
#include "elem/vorn/world/Sim.h"

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/world/Thing.h"
#include "support/World.h"

#include <functional>
#include <string>

namespace vorn {
namespace {

/// Belongs to the level, and writes its letter down when it dies.
struct Mortal : Thing {
    Mortal(std::string& deaths, char letter) : deaths(deaths), letter(letter) { g_sim->cleaner->addThing(this); }

    ~Mortal() override {
        // The letter comes before lastAct, so a thing that lastAct deletes is written down after
        // its owner.
        deaths += letter;
        lastAct();
        g_sim->cleaner->removeThing(this);
    }

    std::string& deaths;
    char letter;
    std::function<void()> lastAct = [] {};
};

class SimTest : public support::WorldTest {
protected:
    Mortal* make(char letter) { return new Mortal(deaths, letter); }

    std::string deaths;
};

TEST_F(SimTest, QueuedThingsDieOnceAndInOrder) {
    Mortal* a = make('a');
    const kesh::WeakPtr<Thing> b = make('b');
    b->destroyThing();
    a->destroyThing();
    // Queued a second time, which must neither delete it twice nor move it behind "a".
    b->destroyThing();
    EXPECT_EQ(deaths, "");
    sim.purge();
    EXPECT_EQ(deaths, "ba");
    EXPECT_EQ(b.get(), nullptr);
}

TEST_F(SimTest, WhatADestructorQueuesWaitsForTheNextPurge) {
    Mortal* a = make('a');
    // The capture makes "b" at once, but it is queued only while "a" dies, in the middle of the
    // first purge.
    a->lastAct = [b = make('b')] { b->destroyThing(); };
    a->destroyThing();
    sim.purge();
    EXPECT_EQ(deaths, "a");
    sim.purge();
    EXPECT_EQ(deaths, "ab");
}

TEST_F(SimTest, AQueuedThingThatDiesAnotherWayIsForgotten) {
    Mortal* owner = make('a');
    Mortal* owned = make('b');
    owner->lastAct = [owned] { delete owned; };
    owner->destroyThing();
    // Both are queued, and the death of the first deletes the second, so the purge must drop the
    // second from its queue.
    owned->destroyThing();
    sim.purge();

    make('c')->destroyThing();
    // The cleaner deletes "c" while it still waits in the sim's queue, which must then be empty.
    cleaner.purge();
    EXPECT_FALSE(sim.hasPendingThings());
    EXPECT_EQ(deaths, "abc");
}

TEST_F(SimTest, TheCleanerDeletesOldestFirstWhileDestructorsChangeItsList) {
    Mortal* a = make('a');
    // While the cleaner is at "a", the next entry vanishes and a new one is added at the end; "d"
    // still dies in the same purge.
    a->lastAct = [this, b = make('b')] {
        delete b;
        make('d');
    };
    // The constructor has added "c" already, so this adds it again; it must die once all the same.
    cleaner.addThing(make('c'));
    cleaner.purge();
    EXPECT_EQ(deaths, "abcd");
    EXPECT_TRUE(cleaner.empty());
}

TEST_F(SimTest, AThingMadeOnAnAllocatorCanBeQueued) {
    // Its memory comes from the allocator and not from plain new, and the purge within the tick
    // has to release it accordingly.
    kesh::newObj<Mortal>(*sim.highPriAllocator, deaths, 'a')->destroyThing();
    tick();
    EXPECT_EQ(deaths, "a");
}

TEST_F(SimTest, AThingInNoCellStillRecordsItsPosition) {
    Thing thing;
    thing.moveCellPosition({1, 2, 3});
    EXPECT_EQ(thing.getCellPosition(), kesh::Vec3f(1, 2, 3));
    EXPECT_EQ(thing.getCellId(), plim::CellID::INVALID);
}

}  // namespace
}  // namespace vorn
