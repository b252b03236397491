#include "WayruneCore/WayruneError.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

TEST(WayruneError, DescribesItselfWithItsKindPrefix) {
    EXPECT_EQ(WayruneError::permissionDenied(PermissionKind::screenRecording).description(),
              "permission denied: screenRecording");
    EXPECT_EQ(WayruneError::storage("").description(), "storage: ");
    EXPECT_EQ(WayruneError::invalidInput("bad path").description(), "invalid input: bad path");
    EXPECT_STREQ(WayruneError::timeout("feed").what(), "timeout: feed");
}

TEST(WayruneError, EqualityCoversKindAndPayload) {
    EXPECT_NE(WayruneError::invalidInput("a"), WayruneError::invalidInput("b"));
    EXPECT_NE(WayruneError::invalidInput("a"), WayruneError::storage("a"));
    EXPECT_EQ(WayruneError::notFound("x"), WayruneError::notFound("x"));
    EXPECT_NE(WayruneError::permissionDenied(PermissionKind::automation),
              WayruneError::permissionDenied(PermissionKind::accessibility));
}

}  // namespace
}  // namespace wayrune
