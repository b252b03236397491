#include "ContextProviders/Support/WithTimeout.hpp"

#include <atomic>
#include <future>

#include <gtest/gtest.h>

#include "Support/ContextProviders/ManualDeadlineWaiter.hpp"

namespace wayrune {
namespace {

using namespace std::chrono_literals;
using Operation = std::function<std::optional<int>(const CancelToken&)>;

// Blocks until its token is cancelled, then reports that through `sawCancel`.
Operation blockingUntilCancelled(std::shared_ptr<std::promise<void>> sawCancel) {
    return [sawCancel](const CancelToken& token) -> std::optional<int> {
        std::promise<void> cancelled;
        const auto registration = token.onCancel([&] { cancelled.set_value(); });
        cancelled.get_future().wait();
        sawCancel->set_value();
        return 7;  // too late to count
    };
}

TEST(WithTimeout, ResultWithinTheTimeOutWinsAndEndsTheWait) {
    auto waiter = std::make_shared<ManualDeadlineWaiter>();
    EXPECT_EQ(withTimeout<int>(
                  4.5, {}, [](const CancelToken&) { return std::optional(42); }, waiter),
              42);
    EXPECT_TRUE(waiter->wokenByToken());
    EXPECT_EQ(waiter->requested(), std::vector<double>{4.5});

    auto second = std::make_shared<ManualDeadlineWaiter>();
    EXPECT_EQ(withTimeout<int>(
                  4.5, {}, [](const CancelToken&) { return std::optional<int>(); }, second),
              std::nullopt);
    EXPECT_TRUE(second->wokenByToken());  // nothing, but at once
}

TEST(WithTimeout, OperationOutlastingTheTimeOutIsCancelledAndDropped) {
    auto waiter = std::make_shared<ManualDeadlineWaiter>();
    waiter->onWait = [w = waiter.get()] { w->fire(); };
    auto sawCancel = std::make_shared<std::promise<void>>();
    auto cancelled = sawCancel->get_future();
    EXPECT_EQ(withTimeout<int>(1, {}, blockingUntilCancelled(sawCancel), waiter), std::nullopt);
    EXPECT_EQ(cancelled.wait_for(5s), std::future_status::ready);
}

TEST(WithTimeout, CancelledCallerNeverStartsOrStopsWaitingAtOnce) {
    CancelSource before;
    before.cancel();
    std::atomic<bool> started = false;
    EXPECT_EQ(withTimeout<int>(
                  1, before.token(),
                  [&](const CancelToken&) {
                      started = true;
                      return std::optional(1);
                  },
                  std::make_shared<ManualDeadlineWaiter>()),
              std::nullopt);
    EXPECT_FALSE(started);

    CancelSource during;
    auto waiter = std::make_shared<ManualDeadlineWaiter>();
    waiter->onWait = [&during] { during.cancel(); };
    auto sawCancel = std::make_shared<std::promise<void>>();
    auto cancelled = sawCancel->get_future();
    EXPECT_EQ(withTimeout<int>(60, during.token(), blockingUntilCancelled(sawCancel), waiter),
              std::nullopt);
    EXPECT_EQ(cancelled.wait_for(5s), std::future_status::ready);
}

TEST(WithTimeout, NonPositiveTimeOutExpiresAtOnce) {
    auto sawCancel = std::make_shared<std::promise<void>>();
    auto cancelled = sawCancel->get_future();
    // The real waiter: a time-out of 0 or less does not wait at all.
    EXPECT_EQ(withTimeout<int>(-3, {}, blockingUntilCancelled(sawCancel)), std::nullopt);
    EXPECT_EQ(cancelled.wait_for(5s), std::future_status::ready);

    auto waiter = std::make_shared<ManualDeadlineWaiter>();
    waiter->fire();
    withTimeout<int>(
        -1, {}, [](const CancelToken&) { return std::optional(1); }, waiter);
    EXPECT_EQ(waiter->requested(), std::vector<double>{0});
}

}  // namespace
}  // namespace wayrune
