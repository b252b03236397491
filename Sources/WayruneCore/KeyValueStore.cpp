#include "WayruneCore/KeyValueStore.hpp"

#include "WayruneCore/WayruneError.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cmath>
#include <fstream>
#include <limits>

namespace wayrune {

std::int64_t KeyValueStore::integer(const std::string& key) const {
    const auto stored = value(key);
    if (!stored)
        return 0;
    if (stored->is_number_integer()) {
        if (stored->is_number_unsigned()) {
            const auto unsignedValue = stored->get<std::uint64_t>();
            return unsignedValue >
                           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(unsignedValue);
        }
        return stored->get<std::int64_t>();
    }
    if (stored->is_number_float()) {
        const double number = std::trunc(stored->get<double>());
        // Only values strictly inside the range convert without undefined behaviour.
        if (std::isfinite(number) && number > -9.2233720368547758e18 &&
            number < 9.2233720368547758e18) {
            return static_cast<std::int64_t>(number);
        }
    }
    return 0;
}

std::optional<std::string> KeyValueStore::text(const std::string& key) const {
    const auto stored = value(key);
    if (!stored || !stored->is_string())
        return std::nullopt;
    return stored->get<std::string>();
}

bool KeyValueStore::boolean(const std::string& key) const {
    const auto stored = value(key);
    return stored && stored->is_boolean() && stored->get<bool>();
}

std::optional<nlohmann::json> InMemoryKeyValueStore::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void InMemoryKeyValueStore::setValue(const std::string& key, const nlohmann::json& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
}

void InMemoryKeyValueStore::removeValue(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

JsonFileKeyValueStore::JsonFileKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

std::filesystem::path JsonFileKeyValueStore::defaultPath(
    const std::map<std::string, std::string>& environment, const std::string& bundleIdentifier) {
    return XDGBaseDirectories::configHome(environment) / bundleIdentifier / "defaults.json";
}

void JsonFileKeyValueStore::load() {
    std::error_code error;
    if (!std::filesystem::exists(file_, error))
        return;
    std::ifstream input(file_);
    // Writing a value out recurses once per nesting level, so a file nested far deeper
    // than any setting (a damaged one) would overflow the stack at the next save.
    constexpr int maxNesting = 256;
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limitNesting =
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            tooDeep = tooDeep || depth > maxNesting;
            return !tooDeep;
        };
    auto parsed = nlohmann::json::parse(input, limitNesting, /*allow_exceptions=*/false);
    if (parsed.is_object() && !tooDeep) {
        values_ = std::move(parsed);
        return;
    }
    // Keep an unreadable file for the user rather than overwrite it on the next change.
    std::filesystem::rename(file_, file_.string() + ".unreadable", error);
}

void JsonFileKeyValueStore::save() const {
    const auto fail = [this](const std::string& what) {
        return WayruneError::storage("Could not save user defaults to " + file_.string() + ": " +
                                     what);
    };
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error)
        throw fail(error.message());
    ::chmod(file_.parent_path().c_str(), 0700);

    // Ill-formed UTF-8 in a value is written as U+FFFD rather than failing every later save.
    const std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto temporary = file_.string() + ".tmp";
    // Created owner-only, so the settings are never readable by others, not even briefly.
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        throw fail(std::strerror(errno));
    std::size_t written = 0;
    while (written < text.size()) {
        const auto count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            const std::string reason = std::strerror(errno);
            ::close(descriptor);
            ::unlink(temporary.c_str());
            throw fail(reason);
        }
        written += static_cast<std::size_t>(count);
    }
    ::fchmod(descriptor, 0600);
    if (::close(descriptor) != 0 || ::rename(temporary.c_str(), file_.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw fail(reason);
    }
}

std::optional<nlohmann::json> JsonFileKeyValueStore::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return *found;
}

void JsonFileKeyValueStore::setValue(const std::string& key, const nlohmann::json& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    save();
}

void JsonFileKeyValueStore::removeValue(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0)
        save();
}

}  // namespace wayrune
