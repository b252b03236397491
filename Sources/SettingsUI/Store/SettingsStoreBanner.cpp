#include "SettingsUI/Store/SettingsStore.hpp"

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

void SettingsStore::showBanner(StatusBanner::Style style, std::string message) {
    bannerDismissTask_.cancel();
    // Messages quote outside text (file names, a backup's own bytes): a banner stays a line
    // or two whatever they hold.
    StatusBanner shown{runtime_.uuids.next(), style, unicode::excerpt(message, bannerMessageBytes)};
    const Uuid shownID = shown.id;
    banner = std::optional<StatusBanner>(std::move(shown));
    // Holds the store weakly and clears only its own banner: a newer banner, or one
    // assigned directly, has another identifier and stays.
    bannerDismissTask_ = runtime_.loop.after(
        bannerDismissDelay, [weakStore = std::weak_ptr<SettingsStore*>(lifetime_), shownID] {
            const auto store = weakStore.lock();
            if (!store) {
                return;
            }
            SettingsStore& self = **store;
            if (self.banner.get() && self.banner.get()->id == shownID) {
                self.banner = std::nullopt;
            }
        });
}

void SettingsStore::dismissBanner() {
    bannerDismissTask_.cancel();
    banner = std::nullopt;
}

std::string SettingsStore::permissionDisplayName(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::accessibility:
            return L10n("Accessibility", "辅助功能");
        case PermissionKind::automation:
            return L10n("Automation", "自动化");
        case PermissionKind::screenRecording:
            return L10n("Screen Recording", "屏幕录制");
    }
    return {};
}

std::string SettingsStore::formatError(const std::exception& error) {
    const auto* known = dynamic_cast<const WayruneError*>(&error);
    if (known == nullptr) {
        return unicode::excerpt(error.what(), errorMessageBytes);
    }
    // The raiser's message goes in, in whatever language it was written, cut to an excerpt:
    // it may quote a file's contents at any length.
    const std::string m = unicode::excerpt(known->message(), errorMessageBytes);
    switch (known->kind()) {
        case WayruneError::Kind::storage:
            return L10n("Local storage error (" + m + ")", "本地存储异常（" + m + "）");
        case WayruneError::Kind::invalidInput:
            return L10n("Invalid input (" + m + ")", "输入无效（" + m + "）");
        case WayruneError::Kind::permissionDenied: {
            const std::string name = permissionDisplayName(known->permission());
            return L10n("Missing " + name + " permission", "缺少" + name + "权限");
        }
        case WayruneError::Kind::notFound:
            return L10n("Not found (" + m + ")", "未找到目标（" + m + "）");
        case WayruneError::Kind::network:
            return L10n("Network error (" + m + ")", "网络请求失败（" + m + "）");
        case WayruneError::Kind::unsupported:
            return L10n("Unavailable (" + m + ")", "暂不支持（" + m + "）");
        case WayruneError::Kind::timeout:
            return L10n("Timed out (" + m + ")", "操作超时（" + m + "）");
    }
    return known->description();
}

std::string SettingsStore::formatError(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return formatError(caught);
    } catch (...) {
        return L10n("Unknown error", "未知错误");
    }
}

}  // namespace wayrune
