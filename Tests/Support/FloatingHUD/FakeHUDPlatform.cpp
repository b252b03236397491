#include "Support/FloatingHUD/FakeHUDPlatform.hpp"

namespace wayrune {
namespace {

class CallbackToken final : public HUDMonitorToken {
public:
    explicit CallbackToken(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~CallbackToken() override { remove_(); }

private:
    std::function<void()> remove_;
};

}  // namespace

double FakeTextMeasurer::width(std::string_view text, const HUDFont& font) const {
    double units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        units += length == 1 ? 0.5 : 1.0;
        i += length;
    }
    const bool bold = font.weight == HUDFontWeight::semibold || font.weight == HUDFontWeight::bold;
    return units * font.size * (bold ? 1.05 : 1.0);
}

std::unique_ptr<HUDMainBarWindow> FakeHUDWindowSystem::makeMainBar(HUDMainBarEvents& events) {
    auto window = std::make_unique<FakeMainBarWindow>(events);
    main = window.get();
    ++mainBarsMade;
    return window;
}

std::unique_ptr<HUDPreviewBarWindow> FakeHUDWindowSystem::makePreviewBar() {
    auto window = std::make_unique<FakePreviewBarWindow>();
    preview = window.get();
    ++previewBarsMade;
    return window;
}

bool FakeHUDWindowSystem::writeSnapshot(HUDMainBarWindow&, HUDPreviewBarWindow* previewBar,
                                        const std::string& path) {
    snapshots.push_back(
        {path, previewBar != nullptr,
         previewBar ? static_cast<FakePreviewBarWindow*>(previewBar)->rendered : std::nullopt});
    return snapshotSucceeds;
}

std::unique_ptr<HUDMonitorToken> FakeHUDScreens::observeChanges(std::function<void()> changed) {
    const int id = nextID_++;
    (*observers_)[id] = std::move(changed);
    return std::make_unique<CallbackToken>([weak = std::weak_ptr(observers_), id] {
        if (auto observers = weak.lock()) {
            observers->erase(id);
        }
    });
}

void FakeHUDScreens::changeScreens(std::vector<PanelRect> newFrames) {
    frames = std::move(newFrames);
    const auto observers = *observers_;
    for (const auto& [id, callback] : observers) {
        callback();
    }
}

std::unique_ptr<HUDMonitorToken> FakeHUDKeyMonitors::addGlobalKeyDownMonitor(
    std::function<void(const HUDKeyEvent&)> handler) {
    ++installCalls;
    if (!globalAvailable) {
        return nullptr;
    }
    const int id = nextID_++;
    state_->global[id] = std::move(handler);
    return std::make_unique<CallbackToken>([weak = std::weak_ptr(state_), id] {
        if (auto state = weak.lock()) {
            state->global.erase(id);
        }
    });
}

std::unique_ptr<HUDMonitorToken> FakeHUDKeyMonitors::addLocalKeyDownMonitor(
    std::function<bool(const HUDKeyEvent&)> handler) {
    ++installCalls;
    const int id = nextID_++;
    state_->local[id] = std::move(handler);
    return std::make_unique<CallbackToken>([weak = std::weak_ptr(state_), id] {
        if (auto state = weak.lock()) {
            state->local.erase(id);
        }
    });
}

void FakeHUDKeyMonitors::pressInOtherApplication(const HUDKeyEvent& event) {
    const auto monitors = state_->global;
    for (const auto& [id, handler] : monitors) {
        handler(event);
    }
}

bool FakeHUDKeyMonitors::pressInOwnWindow(const HUDKeyEvent& event) {
    const auto monitors = state_->local;
    for (const auto& [id, handler] : monitors) {
        if (handler(event)) {
            return true;
        }
    }
    return false;
}

HUDKeyEvent optionCommandDigit(int digit) {
    HUDKeyEvent event;
    event.modifiers.option = true;
    event.modifiers.command = true;
    event.keyCode = 17 + digit;
    event.charactersIgnoringModifiers = std::to_string(digit);
    return event;
}

}  // namespace wayrune
