#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "WayruneApp/Coordinator/CoordinatorWorkspace.hpp"

namespace wayrune {

// A desktop a test plays: it sets the frontmost application, the running ones and whether
// this application is active, activates applications with `activate` (delivered to the
// observers at once, as the platform would on the main thread), and decides whether a
// link is taken. Every opened link is logged.
class FakeCoordinatorWorkspace final : public CoordinatorWorkspace {
public:
    std::optional<std::string> frontmostBundleID() override { return frontmost; }
    bool isApplicationRunning(std::string_view bundleID) override {
        return running.contains(std::string(bundleID));
    }
    bool isThisApplicationActive() override { return thisActive; }
    std::int32_t thisProcessID() override { return ownPID; }
    Token addActivationObserver(ActivationListener listener) override {
        const Token token = next++;
        listeners[token] = std::move(listener);
        return token;
    }
    void removeActivationObserver(Token token) override {
        listeners.erase(token);
        ++removals;
    }
    bool openURL(const std::string& url) override {
        openedURLs.push_back(url);
        return opensURLs;
    }
    std::string systemVersion() override { return version; }

    // Tells every observer that an application became active.
    void activate(std::optional<std::int32_t> pid, std::optional<std::string> bundleID) {
        auto copy = listeners;
        for (auto& [token, listener] : copy) {
            listener(pid, bundleID);
        }
    }
    std::size_t observerCount() const { return listeners.size(); }

    std::optional<std::string> frontmost;
    std::set<std::string> running;
    bool thisActive = false;
    std::int32_t ownPID = 4242;
    bool opensURLs = true;
    std::string version = "TestOS 1.0";
    std::vector<std::string> openedURLs;
    int removals = 0;

private:
    std::map<Token, ActivationListener> listeners;
    Token next = 1;
};

// A clipboard that keeps the last text, or refuses when told to.
class FakePasteboard final : public GeneralPasteboard {
public:
    bool setPlainText(const std::string& text) override {
        ++writes;
        if (!works) {
            return false;
        }
        content = text;
        return true;
    }

    bool works = true;
    std::optional<std::string> content;
    int writes = 0;
};

}  // namespace wayrune
