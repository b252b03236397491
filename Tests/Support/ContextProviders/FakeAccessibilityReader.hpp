#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "ContextProviders/Support/AccessibilityReading.hpp"

namespace wayrune {

// A scripted desktop for the context providers: per process, the windows that
// Accessibility would report. `focused` is answered in turn, one entry per call, the last
// one repeating, so a test can show a window appear between a capture's first read and
// its retry.
class FakeAccessibilityReader final : public AccessibilityReading {
public:
    struct Process {
        std::vector<AXNodePtr> focused;  // successive answers of focusedWindow
        std::vector<AXNodePtr> candidates;
    };

    bool trusted = true;
    std::map<std::int32_t, Process> processes;

    // Shows `window` as the focused (and only candidate) window of `pid`.
    void show(std::int32_t pid, AXNodePtr window, std::vector<AXNodePtr> others = {}) {
        Process& process = processes[pid];
        process.focused = {window};
        process.candidates.clear();
        if (window)
            process.candidates.push_back(window);
        for (auto& other : others)
            process.candidates.push_back(std::move(other));
    }

    int focusedReads() const {
        std::lock_guard lock(mutex_);
        return focusedReads_;
    }

    bool isProcessTrusted() const override { return trusted; }

    AXNodePtr focusedWindow(std::int32_t pid) const override {
        std::lock_guard lock(mutex_);
        ++focusedReads_;
        if (!trusted || pid <= 0)
            return nullptr;
        const auto found = processes.find(pid);
        if (found == processes.end() || found->second.focused.empty())
            return nullptr;
        const auto& answers = found->second.focused;
        const std::size_t call = calls_[pid]++;
        return answers[std::min(call, answers.size() - 1)];
    }

    std::vector<AXNodePtr> candidateWindows(std::int32_t pid) const override {
        if (!trusted || pid <= 0)
            return {};
        const auto found = processes.find(pid);
        return found == processes.end() ? std::vector<AXNodePtr>{} : found->second.candidates;
    }

private:
    mutable std::mutex mutex_;
    mutable int focusedReads_ = 0;
    mutable std::map<std::int32_t, std::size_t> calls_;
};

}  // namespace wayrune
