#pragma once

#include <memory>
#include <optional>
#include <string>

#include "SettingsUI/RuleIcons/FaviconSource.hpp"
#include "SettingsUI/RuleIcons/RuleIconContent.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

namespace wayrune {

// Loads the favicons of the hosts that a page's rows show, one lookup per host, and says
// when one has arrived so the page redraws those rows. It remembers the answers of the
// last `answerLimit` hosts; a host forgotten is looked up again when next shown. Main
// thread only.
class RuleFaviconLoader {
public:
    static constexpr std::size_t answerLimit = 256;

    // `loop` and `source` must outlive every lookup the loader starts.
    RuleFaviconLoader(MainLoop& loop, FaviconSource& source);
    // Cancels the lookups still running; their answers are dropped.
    ~RuleFaviconLoader();
    RuleFaviconLoader(const RuleFaviconLoader&) = delete;
    RuleFaviconLoader& operator=(const RuleFaviconLoader&) = delete;

    // The favicon of `host` once loaded; nothing while it loads or when the host has none.
    // The first call for a host starts its lookup.
    std::optional<LoadedFavicon> favicon(const std::string& host);

    // The host whose lookup has just ended, when it brought an icon.
    Signal<std::string> faviconLoaded;

private:
    struct State;
    static Task<void> load(std::shared_ptr<State> state, FaviconSource& source, std::string host);

    MainLoop& loop_;
    FaviconSource& source_;
    std::shared_ptr<State> state_;
};

}  // namespace wayrune
