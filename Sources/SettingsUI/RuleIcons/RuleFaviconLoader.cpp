#include "SettingsUI/RuleIcons/RuleFaviconLoader.hpp"

#include <set>

#include "SettingsUI/Support/LRUCache.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"

namespace wayrune {

// Shared with the lookups in flight, which may end after the loader has gone.
struct RuleFaviconLoader::State {
    LRUCache<std::string, std::optional<Favicon>> answers{answerLimit};
    std::set<std::string> loading;
    CancelSource cancel;
    RuleFaviconLoader* owner = nullptr;
};

RuleFaviconLoader::RuleFaviconLoader(MainLoop& loop, FaviconSource& source)
    : loop_(loop), source_(source), state_(std::make_shared<State>()) {
    state_->owner = this;
}

RuleFaviconLoader::~RuleFaviconLoader() {
    state_->owner = nullptr;
    state_->cancel.cancel();
}

std::optional<LoadedFavicon> RuleFaviconLoader::favicon(const std::string& host) {
    if (host.empty()) {
        return std::nullopt;
    }
    if (auto answer = state_->answers.get(host)) {
        if (!*answer) {
            return std::nullopt;
        }
        return LoadedFavicon{host, std::move(**answer)};
    }
    if (state_->loading.insert(host).second) {
        spawn(loop_, load(state_, source_, host));
    }
    return std::nullopt;
}

Task<void> RuleFaviconLoader::load(std::shared_ptr<State> state, FaviconSource& source,
                                   std::string host) {
    const CancelToken cancel = state->cancel.token();
    std::optional<Favicon> icon = co_await source.icon(host, cancel);
    if (cancel.isCancelled() || state->owner == nullptr) {
        co_return;
    }
    state->loading.erase(host);
    const bool found = icon.has_value();
    state->answers.put(host, std::move(icon));
    if (found) {
        state->owner->faviconLoaded.emit(host);
    }
}

}  // namespace wayrune
