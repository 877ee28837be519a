// Stops a test at an empty optional before anything reads it.
//
// ASSERT_TRUE(o.has_value()) stops the test just as well, but the static checker cannot see through gtest's
// AssertionResult and takes every later `*o` and `o->` for an unchecked read. This form is a plain `if` with
// FAIL()'s return on the empty side, which the checker follows; like any ASSERT it only works in a function
// that returns void, and a message can be streamed after it.
//   ASSERT_HAS_VALUE(loaded.record) << "the backup should have loaded";
#pragma once

#include <gtest/gtest.h>

// Shaped as gtest's own asserts: the empty branch first, so a caller's `else` cannot take the inner `if`, and
// the switch, so compilers do not warn of a dangling else.
#define ASSERT_HAS_VALUE(optional)    \
    switch (0)                        \
    case 0:                           \
    default:                          \
        if ((optional).has_value()) { \
        } else                        \
            FAIL() << #optional " is empty\n"
