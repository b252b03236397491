#include "WayruneCore/Concurrency/Signal.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wayrune {
namespace {

TEST(Published, EveryAssignmentNotifiesEvenOfAnEqualValue) {
    Published<int> count(1);
    std::vector<int> seen;
    auto subscription = count.subscribe([&](const int& v) { seen.push_back(v); });
    count = 2;
    count = 2;
    count.set(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(*count, 3);
}

TEST(Signal, DroppingTheSubscriptionDisconnects) {
    Signal<std::string> changed;
    std::vector<std::string> seen;
    {
        auto subscription = changed.subscribe([&](const std::string& s) { seen.push_back(s); });
        changed.emit("a");
        EXPECT_EQ(changed.subscriberCount(), 1u);
    }
    changed.emit("b");
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    EXPECT_EQ(changed.subscriberCount(), 0u);
}

TEST(Signal, SubscribersMayDisconnectAndSubscribeDuringAnEmission) {
    Signal<> ping;
    std::vector<std::string> log;
    std::optional<Subscription> second;
    std::optional<Subscription> late;
    auto first = ping.subscribe([&] {
        log.push_back("first");
        second.reset();  // disconnects the next one before it is reached
        if (!late) {
            late = ping.subscribe([&] { log.push_back("late"); });
        }
    });
    second = ping.subscribe([&] { log.push_back("second"); });
    ping.emit();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    ping.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Signal, SubscriptionMayOutliveTheSignal) {
    Subscription subscription;
    {
        Signal<int> temporary;
        subscription = temporary.subscribe([](const int&) {});
    }
    subscription.reset();  // must not touch the gone signal
}

}  // namespace
}  // namespace wayrune
