#include "WayruneCore/AppSettings.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

namespace {

using nlohmann::json;

[[noreturn]] void wrongType(const json& value, const char* key, const char* expected) {
    throw json::type_error::create(302, std::string("\"") + key + "\" must be " + expected, &value);
}

// The value under `key`, or null when the key is missing or holds null.
const json* presentValue(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Each reader leaves `field` untouched when the key is missing or null.
void readBool(const json& object, const char* key, bool& field) {
    const json* found = presentValue(object, key);
    if (found == nullptr)
        return;
    if (!found->is_boolean())
        wrongType(*found, key, "a boolean");
    field = found->get<bool>();
}

void readNumber(const json& object, const char* key, double& field) {
    const json* found = presentValue(object, key);
    if (found == nullptr)
        return;
    if (!found->is_number())
        wrongType(*found, key, "a number");
    field = found->get<double>();
}

void readInteger(const json& object, const char* key, std::int64_t& field) {
    const json* found = presentValue(object, key);
    if (found == nullptr)
        return;
    if (found->is_number_unsigned()) {
        if (found->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            wrongType(*found, key, "a 64-bit integer");
        }
    } else if (found->is_number_float()) {
        // A whole number written with a fraction part ("7.0") is still an integer.
        const double number = found->get<double>();
        if (!(std::trunc(number) == number && number >= -9.2233720368547758e18 &&
              number < 9.2233720368547758e18)) {
            wrongType(*found, key, "a 64-bit integer");
        }
        field = static_cast<std::int64_t>(number);
        return;
    } else if (!found->is_number_integer()) {
        wrongType(*found, key, "an integer");
    }
    field = found->get<std::int64_t>();
}

template <TextEnum E>
void readEnum(const json& object, const char* key, E& field) {
    const json* found = presentValue(object, key);
    if (found == nullptr)
        return;
    field = found->get<E>();
}

}  // namespace

const AppSettings& AppSettings::defaults() {
    static const AppSettings instance;
    return instance;
}

void to_json(json& j, const AppSettings& s) {
    j = json{{"enableAutoJump", s.enableAutoJump},
             {"enableWeChatOCR", s.enableWeChatOCR},
             {"protectFilename", s.protectFilename},
             {"typingGuardInterval", s.typingGuardInterval},
             {"showHUD", s.showHUD},
             {"hudEdge", s.hudEdge},
             {"recentFolderLimit", s.recentFolderLimit},
             {"learnAutomatically", s.learnAutomatically},
             {"enableBorrowing", s.enableBorrowing},
             {"launchAtLogin", s.launchAtLogin},
             {"checkForUpdatesAutomatically", s.checkForUpdatesAutomatically},
             {"verboseLogging", s.verboseLogging},
             {"appLanguage", s.appLanguage}};
}

void from_json(const json& j, AppSettings& settings) {
    if (!j.is_object())
        wrongType(j, "settings", "an object");
    AppSettings s = AppSettings::defaults();
    readBool(j, "enableAutoJump", s.enableAutoJump);
    readBool(j, "enableWeChatOCR", s.enableWeChatOCR);
    readBool(j, "protectFilename", s.protectFilename);
    readNumber(j, "typingGuardInterval", s.typingGuardInterval);
    readBool(j, "showHUD", s.showHUD);
    readEnum(j, "hudEdge", s.hudEdge);
    readInteger(j, "recentFolderLimit", s.recentFolderLimit);
    readBool(j, "learnAutomatically", s.learnAutomatically);
    readBool(j, "enableBorrowing", s.enableBorrowing);
    readBool(j, "launchAtLogin", s.launchAtLogin);
    readBool(j, "checkForUpdatesAutomatically", s.checkForUpdatesAutomatically);
    readBool(j, "verboseLogging", s.verboseLogging);
    readEnum(j, "appLanguage", s.appLanguage);
    settings = s;
}

}  // namespace wayrune

std::size_t std::hash<wayrune::AppSettings>::operator()(
    const wayrune::AppSettings& s) const noexcept {
    return wayrune::hashFields(s.enableAutoJump, s.enableWeChatOCR, s.protectFilename,
                               s.typingGuardInterval, s.showHUD, s.hudEdge, s.recentFolderLimit,
                               s.learnAutomatically, s.enableBorrowing, s.launchAtLogin,
                               s.checkForUpdatesAutomatically, s.verboseLogging, s.appLanguage);
}
