#pragma once

#include <gtest/gtest.h>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune::test {

// Runs `body` and returns the WayruneError it throws (fails the test when none is thrown).
template <class Body>
WayruneError errorOf(Body&& body) {
    try {
        body();
    } catch (const WayruneError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a WayruneError";
    return WayruneError::storage("<none thrown>");
}

}  // namespace wayrune::test
