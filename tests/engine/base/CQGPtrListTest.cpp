/*
 * Checks who frees the items of a pointer list. An owning list destroys an item as soon as its
 * node goes and the rest when the list itself ends; a plain list leaves its items alone. Items
 * note their own destruction in a shared vector, so both moment and order can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/CQGPtrList.h"

namespace {

// Records its own destruction, so a test sees which list freed what.
struct Counted {
    Counted(int id, std::vector<int>& freed) : id(id), freed(freed) {}
    ~Counted() { freed.push_back(id); }
    int id;
    std::vector<int>& freed;
};

std::vector<int> Ids(const CQGOwnerList<Counted>& list)
{
    std::vector<int> ids;
    for (auto* node = list.GetHead(); node; node = node->next)
        ids.push_back(node->item->id);
    return ids;
}

TEST(CQGOwnerList, FreesAnItemWhenItsNodeGoesAndTheRestWithTheList)
{
    std::vector<int> freed;
    {
        CQGOwnerList<Counted> list;
        list.AddTail(std::make_unique<Counted>(1, freed));
        Counted* two = list.AddHead(std::make_unique<Counted>(2, freed))->item;
        list.InsertBefore(std::make_unique<Counted>(3, freed), two);
        list.AddTail(std::make_unique<Counted>(4, freed));
        EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1, 4}));
        EXPECT_TRUE(freed.empty());

        EXPECT_TRUE(list.Remove(two));
        EXPECT_EQ(freed, std::vector<int>{2});
        // A walk that removes the current node keeps the next one first.
        for (auto* node = list.GetHead(); node;) {
            // Read first, because removing the item also takes away the node that holds the link.
            auto* next = node->next;
            if (node->item->id == 1)
                list.RemoveAndDelete(node->item);
            node = next;
        }
        EXPECT_EQ(freed, (std::vector<int>{2, 1}));
        EXPECT_EQ(Ids(list), (std::vector<int>{3, 4}));
        EXPECT_EQ(list.GetCount(), 2);
    }
    // The end of the list frees what is left from head to tail, 3 and then 4.
    EXPECT_EQ(freed, (std::vector<int>{2, 1, 3, 4}));
}

TEST(CQGPtrList, APlainListNeverFreesWhatRemoveTakesOut)
{
    std::vector<int> freed;
    Counted a(1, freed), b(2, freed);
    {
        CQGPtrList<Counted> list;
        list.AddHead(&a);
        list.AddHead(&b);
        list.AddHead(&a); // an item may stand twice
        // Takes out one of the two entries for a, so 3 - 1 = 2 remain and a is still found.
        EXPECT_TRUE(list.Remove(&a));
        EXPECT_EQ(list.GetCount(), 2);
        EXPECT_TRUE(list.Contains(&a));
        list.RemoveAll();
    }
    EXPECT_TRUE(freed.empty());
}

} // namespace
