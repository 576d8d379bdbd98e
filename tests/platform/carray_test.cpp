/*
 * Exercises the array's growth, shrinking and copying on int elements, where a slot that was never
 * set must read as 0.
 */
#include "platform/carray.h"

#include <gtest/gtest.h>

TEST(CArray, SetAtGrowGrowsToTheIndexAndFillsTheGapWithZeros) {
    CArray<int> list;
    list.SetAtGrow(2, 7);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 0);
    EXPECT_EQ(list[2], 7);
    list.SetAtGrow(1, 5); // inside: no growth
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[1], 5);
}

TEST(CArray, AddAppendsAndReturnsTheIndex) {
    CArray<int> list;
    EXPECT_EQ(list.Add(4), 0);
    EXPECT_EQ(list.Add(9), 1);
    EXPECT_EQ(list[1], 9);
}

TEST(CArray, SetSizeAndRemoveAll) {
    CArray<int> list;
    list.Add(1);
    list.SetSize(4);
    EXPECT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list[3], 0);
    list.SetSize(-3); // a negative size empties the list
    EXPECT_EQ(list.GetSize(), 0);
    list.Add(1);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CArray, CopyIsIndependentOfTheSource) {
    CArray<int> source;
    source.Add(1);
    source.Add(2);
    CArray<int> copy;
    // An old element in the target makes sure that Copy replaces the contents instead of appending
    // to them.
    copy.Add(99);
    copy.Copy(source);
    // Changed after the copy, so storage shared with the source would show up as 42 in copy[0].
    source.SetAt(0, 42);
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy[0], 1);
    copy.Copy(copy); // copying onto itself keeps it
    EXPECT_EQ(copy.GetSize(), 2);
}
