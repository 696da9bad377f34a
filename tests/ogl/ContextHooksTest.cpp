/*
 * Lets hooks append one character per call to a shared string, so the string shows which hooks ran
 * and in what order. The hook list outlives a test, so both tests leave it without the pairs they
 * added.
 */
#include "ogl/ContextHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlak {
namespace {

std::string calls;

void recordLetter(void* data) { calls += *static_cast<char*>(data); }
void recordMark(void*) { calls += '-'; }

TEST(ContextHooks, RunOldestFirstAndRemoveTheNewestEqualPair) {
    char a = 'a';
    char b = 'b';
    addContextHook(&recordLetter, &a);
    addContextHook(&recordMark, nullptr);
    addContextHook(&recordLetter, &a);
    addContextHook(&recordLetter, &b);
    addContextHook(nullptr, &a);        // ignored
    removeContextHook(&recordMark, &a); // never added with this pointer: nothing happens
    const int generation = contextGeneration();
    calls.clear();
    runContextHooks();
    EXPECT_EQ(calls, "a-ab");
    EXPECT_EQ(contextGeneration(), generation + 1);

    removeContextHook(&recordLetter, &a); // the newer of the two equal pairs
    calls.clear();
    runContextHooks();
    // Had the older equal pair been removed instead, the result would be "-ab".
    EXPECT_EQ(calls, "a-b");

    removeContextHook(&recordLetter, &a);
    removeContextHook(&recordMark, nullptr);
    removeContextHook(&recordLetter, &b);
    calls.clear();
    runContextHooks();
    EXPECT_EQ(calls, "");
}

void removeTheOther(void* data);
char other = 'o';
void removeTheOther(void*) {
    calls += 'r';
    // This takes out a later entry while the run is still walking the list.
    removeContextHook(&recordLetter, &other);
}

TEST(ContextHooks, AHookRemovedByAnEarlierOneIsNotCalled) {
    addContextHook(&removeTheOther, nullptr);
    addContextHook(&recordLetter, &other);
    calls.clear();
    runContextHooks();
    EXPECT_EQ(calls, "r");
    // The run already took out the other pair, so one is left to remove.
    removeContextHook(&removeTheOther, nullptr);
}

} // namespace
} // namespace vorlak
