#include "WayruneCore/Concurrency/Task.hpp"

#include <gtest/gtest.h>

#include "WayruneCore/Concurrency/Sleep.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

Task<int> answer() {
    co_return 42;
}

TEST(Task, RunsToItsValue) {
    VirtualLoop loop;
    EXPECT_EQ(loop.runTask(answer()), 42);
}

}  // namespace
}  // namespace wayrune
