#pragma once

#include <memory>
#include <vector>

#include "FloatingHUD/Layout/HUDScreens.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"

namespace wayrune {

// Holds the key monitors' tokens. Monitors belong to the main thread, so a box destroyed
// elsewhere hands its tokens to the main loop to be removed there.
class EventMonitorBox {
public:
    explicit EventMonitorBox(MainLoop& loop) : loop_(loop) {}
    EventMonitorBox(const EventMonitorBox&) = delete;
    EventMonitorBox& operator=(const EventMonitorBox&) = delete;
    ~EventMonitorBox();

    bool empty() const { return tokens_.empty(); }
    std::size_t size() const { return tokens_.size(); }
    void add(std::unique_ptr<HUDMonitorToken> token);
    // Removes every monitor now.
    void removeAll();

private:
    MainLoop& loop_;
    std::vector<std::unique_ptr<HUDMonitorToken>> tokens_;
};

}  // namespace wayrune
