#pragma once

#include <map>
#include <string>
#include <vector>

#include "SettingsUI/RuleIcons/FaviconSource.hpp"
#include "WayruneCore/Concurrency/Deferred.hpp"

namespace wayrune::test {

// Answers each lookup when the test says so: `answer(host, icon)` settles the pending
// lookups of that host. Remembers the hosts asked for, in order.
class FakeFaviconSource final : public FaviconSource {
public:
    explicit FakeFaviconSource(MainLoop& loop) : loop_(loop) {}

    Task<std::optional<Favicon>> icon(std::string host, CancelToken) override {
        requests.push_back(host);
        Deferred<std::optional<Favicon>> reply(loop_);
        pending_.emplace(host, reply);
        co_return co_await reply;
    }

    void answer(const std::string& host, std::optional<Favicon> icon) {
        auto [first, last] = pending_.equal_range(host);
        for (auto it = first; it != last; ++it) {
            it->second.resolve(std::optional<Favicon>(icon));
        }
        pending_.erase(first, last);
    }

    std::vector<std::string> requests;

private:
    MainLoop& loop_;
    std::multimap<std::string, Deferred<std::optional<Favicon>>> pending_;
};

inline Favicon faviconOfBrightness(std::uint8_t grey) {
    return Favicon(FaviconBitmap{1, 1, {grey, grey, grey, 255}});
}

}  // namespace wayrune::test
