#pragma once

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// What objects answered a moment ago, for the reads that follow at once: a pass over a
// window asks one object several things within microseconds, and each question is a round
// trip to its application. An answer stands for `window` after it was given, as a read made
// then would, and is dropped at the first sign of a change (an event of its object), so it
// never stands in for anything that happened later.
template <class Value>
class RecentAnswers {
public:
    using Clock = std::chrono::steady_clock;

    explicit RecentAnswers(Clock::duration window) : window(window) {}

    void keep(AtspiNode node, Value value, Clock::time_point given) {
        // Answers nobody took are swept now and then, so the table stays small.
        if (answers.size() >= sweepAt) {
            sweep(given);
            sweepAt = std::max(minimumSweep, 2 * answers.size());
        }
        answers.insert_or_assign(node, Answer{std::move(value), given});
    }

    // The answer given within `window` before `now`; nothing otherwise (an older one is
    // dropped).
    std::optional<Value> find(AtspiNode node, Clock::time_point now) {
        const auto found = answers.find(node);
        if (found == answers.end())
            return std::nullopt;
        if (!isFresh(found->second, now)) {
            answers.erase(found);
            return std::nullopt;
        }
        return found->second.value;
    }

    bool has(AtspiNode node, Clock::time_point now) const {
        const auto found = answers.find(node);
        return found != answers.end() && isFresh(found->second, now);
    }

    void forget(AtspiNode node) { answers.erase(node); }
    std::size_t size() const { return answers.size(); }

private:
    struct Answer {
        Value value;
        Clock::time_point given;
    };

    // An answer from the future (a clock that went back) is no answer either.
    bool isFresh(const Answer& answer, Clock::time_point now) const {
        return now >= answer.given && now - answer.given < window;
    }

    void sweep(Clock::time_point now) {
        for (auto it = answers.begin(); it != answers.end();)
            it = isFresh(it->second, now) ? std::next(it) : answers.erase(it);
    }

    static constexpr std::size_t minimumSweep = 4096;
    std::size_t sweepAt = minimumSweep;
    Clock::duration window;
    std::unordered_map<AtspiNode, Answer> answers;
};

}  // namespace wayrune
