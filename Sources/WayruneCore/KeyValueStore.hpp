#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace wayrune {

// The user-defaults store: small values under versioned keys. Implementations are safe to
// use from any thread.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The stored value, or nothing when the key is missing.
    virtual std::optional<nlohmann::json> value(const std::string& key) const = 0;
    virtual void setValue(const std::string& key, const nlohmann::json& value) = 0;
    // Removing a missing key does nothing.
    virtual void removeValue(const std::string& key) = 0;

    // The value as an integer: a stored integer, or a stored number truncated toward zero
    // when it fits; 0 for anything else or a missing key.
    std::int64_t integer(const std::string& key) const;
    // The value as text; nothing when missing or not text.
    std::optional<std::string> text(const std::string& key) const;
    // The value as a truth value; false when missing or not a boolean.
    bool boolean(const std::string& key) const;
};

// A store that lives only as long as the object: for tests and for storage safe mode.
class InMemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<nlohmann::json> value(const std::string& key) const override;
    void setValue(const std::string& key, const nlohmann::json& value) override;
    void removeValue(const std::string& key) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json> values_;
};

// The Linux stand-in for the system's user defaults: one JSON object in a file, written
// atomically (temporary file, then rename) with owner-only permissions after every change.
// A file that does not hold a JSON object is moved aside to "<name>.unreadable" instead of
// being overwritten, so nothing the user had is lost.
class JsonFileKeyValueStore final : public KeyValueStore {
public:
    explicit JsonFileKeyValueStore(std::filesystem::path file);

    // "$XDG_CONFIG_HOME/<bundleIdentifier>/defaults.json", falling back to
    // "$HOME/.config/..." when XDG_CONFIG_HOME is not an absolute path.
    static std::filesystem::path defaultPath(const std::map<std::string, std::string>& environment,
                                             const std::string& bundleIdentifier);

    std::optional<nlohmann::json> value(const std::string& key) const override;
    // Throws a `storage` WayruneError when the file cannot be written; the value is kept
    // in memory either way.
    void setValue(const std::string& key, const nlohmann::json& value) override;
    void removeValue(const std::string& key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void save() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace wayrune
