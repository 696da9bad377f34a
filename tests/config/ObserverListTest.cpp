/*
 * Adds, removes and walks pairs of a callback and a user pointer, and compares the order in which
 * iterate hands them out. The lambdas change or walk the list from inside a running walk, so the
 * checks cover what a walk sees of such changes. Nothing here calls the callbacks: they serve as
 * keys, which nameOf turns into letters.
 */
#include "config/ObserverList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlak {
namespace {

using ::testing::ElementsAre;
using Callback = void(int);

void a(int) {}
void b(int) {}
void c(int) {}

struct Names {
    std::vector<std::string> visited;
};

// A function other than a and b reads as "c", so a stray callback would show up under that name.
std::string nameOf(Callback* f) { return f == a ? "a" : f == b ? "b" : "c"; }

TEST(ObserverList, WalkSeesPairsAddedBehindItAndNotThoseRemovedAhead) {
    ObserverList<Callback> list;
    list.add(a, nullptr);
    list.add(b, nullptr);
    std::vector<std::string> visited;
    list.iterate([&](Callback* f, void*) {
        visited.push_back(nameOf(f));
        if (f == a) {
            list.remove(b, nullptr);
            list.add(c, nullptr);
        }
        return true;
    });
    EXPECT_THAT(visited, ElementsAre("a", "c"));
}

TEST(ObserverList, NestedWalkStepsOverTheOuterSentinelAndFalseStops) {
    ObserverList<Callback> list;
    list.add(a, nullptr);
    list.add(b, nullptr);
    list.add(c, nullptr);
    std::vector<std::string> visited;
    list.iterate([&](Callback* f, void*) {
        visited.push_back(nameOf(f));
        if (f == b) {
            list.iterate([&](Callback* g, void*) {
                visited.push_back("inner " + nameOf(g));
                return true;
            });
        }
        return true;
    });
    EXPECT_THAT(visited, ElementsAre("a", "b", "inner a", "inner b", "inner c", "c"));

    visited.clear();
    list.iterate([&](Callback* f, void*) {
        visited.push_back(nameOf(f));
        return f != b;
    });
    EXPECT_THAT(visited, ElementsAre("a", "b"));

    // Pairs differ by their user data too.
    int data = 0;
    list.add(a, &data);
    // Takes out the pair with nullptr and leaves the one with &data, which was added last: hence a
    // after b and c.
    list.remove(a, nullptr);
    visited.clear();
    list.iterate([&](Callback* f, void*) {
        visited.push_back(nameOf(f));
        return true;
    });
    EXPECT_THAT(visited, ElementsAre("b", "c", "a"));
}

} // namespace
} // namespace vorlak
