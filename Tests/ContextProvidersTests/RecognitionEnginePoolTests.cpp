#include "ContextProviders/IM/System/RecognitionEnginePool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace wayrune {
namespace {

using namespace std::chrono_literals;

struct Engine {
    std::string key;
};
using Pool = RecognitionEnginePool<std::string, Engine>;

TEST(RecognitionEnginePool, ACallerWhileTheEngineLoadsWaitsForItInsteadOfLoadingAnother) {
    std::atomic<int> loads{0};
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    Pool pool([&](const std::string& key) -> Pool::Loaded {
        ++loads;
        if (key == "models")
            opened.wait();
        return {std::make_unique<Engine>(Engine{key}), std::nullopt};
    });

    // The warm-up starts loading; a capture asks for the same models meanwhile.
    auto warmup = std::async(std::launch::async, [&] { return pool.take("models"); });
    while (loads < 1)
        std::this_thread::yield();
    auto capture = std::async(std::launch::async, [&] { return pool.take("models"); });
    // Other models are loaded at once, not held up by the load in progress.
    auto other = pool.take("other models");
    ASSERT_TRUE(other.first);
    EXPECT_EQ(loads, 2);
    // Enough time for the capture to have started a load of its own, if it were to.
    EXPECT_EQ(capture.wait_for(300ms), std::future_status::timeout);
    EXPECT_EQ(loads, 2);

    gate.set_value();
    auto [engine, error] = warmup.get();
    ASSERT_TRUE(engine);
    const Engine* loaded = engine.get();
    pool.giveBack("models", std::move(engine));
    auto [lent, none] = capture.get();
    EXPECT_EQ(lent.get(), loaded);
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(loads, 2);
}

TEST(RecognitionEnginePool, AFailedLoadGivesItsErrorAndTheNextCallerTriesAgain) {
    int loads = 0;
    Pool pool([&](const std::string& key) -> Pool::Loaded {
        if (++loads == 1)
            return {nullptr, "no language data for " + key};
        return {std::make_unique<Engine>(Engine{key}), std::nullopt};
    });
    const auto failed = pool.take("models");
    EXPECT_FALSE(failed.first);
    EXPECT_EQ(failed.second, "no language data for models");
    auto loaded = pool.take("models");  // not waiting for an engine that never came
    ASSERT_TRUE(loaded.first);
    EXPECT_EQ(loaded.first->key, "models");
    pool.giveBack("models", std::move(loaded.first));
    EXPECT_TRUE(pool.take("models").first);
    EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace wayrune
