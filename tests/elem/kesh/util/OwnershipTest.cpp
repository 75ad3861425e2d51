/*
 * Checks who owns or links to an object: intrusive rings that an item leaves on destruction, weak
 * pointers that turn null with their target, and counted references that delete it. The links and
 * counts live in the objects themselves, so the tests move, copy and destroy objects while others
 * still refer to them.
 */
#include "elem/kesh/util/Circular.h"
#include "elem/kesh/util/Counted.h"
#include "elem/kesh/util/WeakPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kesh {
namespace {

struct Item : Circular, Weakable {
    explicit Item(char name) : name(name) {}
    char name;
};

std::string namesIn(const CircularList<Item>& list) {
    std::string names;
    for (const Item& item : list) {
        item.assertListOK();
        names += item.name;
    }
    return names;
}

TEST(Circular, InsertingMovesANodeAndDestroyingRemovesIt) {
    CircularList<Item> list, other;
    Item a('a'), b('b'), c('c');
    for (Item* item : {&a, &b, &c, &a, &a})
        list.pushBack(*item);
    EXPECT_EQ(namesIn(list), "bca");
    {
        Item d('d');
        list.pushFront(d);
        other.pushBack(c);
        EXPECT_EQ(namesIn(list), "dba");
    }
    EXPECT_EQ(namesIn(list), "ba");

    Item x('x'), y('y');
    x.insertNext(&y);
    // Splices in the whole ring that starts at y, so x follows it in between b and a.
    b.insertListNext(&y);
    EXPECT_EQ(namesIn(list), "byxa");

    // Each pass takes the current item out of the list, so the iterator must not look for its
    // successor through that item afterwards.
    for (Item& item : list)
        other.pushFront(item);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(namesIn(other), "axybc");
}

TEST(WeakPtr, EveryCopyTurnsNullWithItsTargetAndNoOtherDoes) {
    auto doomed = std::make_unique<Item>('d');
    Item survivor('s');
    std::vector<WeakPtr<Item>> pointers;
    for (int i = 0; i < 9; ++i)
        pointers.emplace_back(doomed.get());
    // Eight pointers remain and those behind the gap shift down, so the indices below are the new
    // ones.
    pointers.erase(pointers.begin() + 3);
    pointers[0] = &survivor;
    pointers[5] = pointers[0];
    pointers[7] = nullptr;
    const WeakPtr<const Item> constant = doomed.get();
    EXPECT_EQ(pointers[4]->name, 'd');

    doomed.reset();
    EXPECT_FALSE(constant);
    for (std::size_t i = 0; i < pointers.size(); ++i)
        EXPECT_EQ(pointers[i].get(), i == 0 || i == 5 ? &survivor : nullptr) << i;
}

TEST(Ref, TheLastHolderDeletesTheObject) {
    struct Menu : Counted, Weakable {
        ref<Menu> next;
    };
    ref<Menu> holder = new Menu;
    holder->next = new Menu;
    const WeakPtr<Menu> first = holder.get(), second = holder->next.get();

    ref<Counted> sharer = holder;
    holder.reset();
    ASSERT_TRUE(first);
    holder = first.get();
    sharer = nullptr;

    // The source is a member of the object that this assignment deletes, so the second menu must
    // be held before the first is released.
    holder = holder->next;
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    holder.reset();
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace kesh
