#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ContextProviders/Support/ScriptRunning.hpp"

namespace wayrune {

// A scripted script tool: plays a browser or the Finder answering the system's scripts.
// Each run takes the next queued result (the last one repeats; with none queued a run
// fails to launch, as on a system without the tool), or asks `respond` when it is set.
// Every run is recorded with its script, time-out and whether its token was already
// cancelled. Thread-safe.
class FakeScriptRunner final : public ScriptRunning {
public:
    struct Run {
        std::string script;
        double timeout = 0;
        bool cancelled = false;
    };

    std::function<ScriptResult(const std::string& script, double timeout, const CancelToken&)>
        respond;

    void enqueue(ScriptResult result) {
        std::lock_guard guard(mutex_);
        queue_.push_back(std::move(result));
    }
    void reply(std::string output) { enqueue(ScriptResults::Success{std::move(output)}); }
    void fail(ScriptFailure failure) { enqueue(ScriptResult{std::move(failure)}); }

    std::vector<Run> runs() const {
        std::lock_guard guard(mutex_);
        return runs_;
    }

    ScriptResult run(const std::string& script, double timeout,
                     const CancelToken& token) const override {
        std::function<ScriptResult(const std::string&, double, const CancelToken&)> responder;
        {
            std::lock_guard guard(mutex_);
            runs_.push_back(Run{script, timeout, token.isCancelled()});
            responder = respond;
            if (!responder) {
                if (queue_.empty())
                    return ScriptFailure{ScriptFailures::LaunchFailed{}};
                ScriptResult next = queue_.front();
                if (queue_.size() > 1)
                    queue_.pop_front();
                return next;
            }
        }
        return responder(script, timeout, token);
    }

    // ---- Replies as the scripts print them ----

    static constexpr char unitSeparator = '\x1F';
    static constexpr char recordSeparator = '\x1E';

    // A browser's "OK" line (with the line break the tool prints).
    static std::string browserOk(const std::string& mode, const std::string& windowName,
                                 const std::string& url, const std::string& title) {
        const std::string sep(1, unitSeparator);
        return "OK" + sep + mode + sep + windowName + sep + url + sep + title + "\n";
    }
    static std::string browserPrivate(const std::string& mode, const std::string& windowName) {
        const std::string sep(1, unitSeparator);
        return "PRIVATE" + sep + mode + sep + windowName + "\n";
    }

    // The Finder script's reply for windows given as (POSIX path, window name).
    static std::string finderWindows(
        const std::vector<std::pair<std::string, std::string>>& windows) {
        std::string reply;
        for (const auto& [path, name] : windows) {
            reply += path + unitSeparator + name + recordSeparator;
        }
        return reply;
    }

private:
    mutable std::mutex mutex_;
    mutable std::deque<ScriptResult> queue_;
    mutable std::vector<Run> runs_;
};

}  // namespace wayrune
