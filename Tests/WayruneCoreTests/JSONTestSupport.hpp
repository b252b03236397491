#pragma once

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

// Decoding `document` as T fails with invalidInput whose message mentions `mention`
// (normally the offending key).
template <class T>
testing::AssertionResult failsToDecode(const nlohmann::json& document, const std::string& mention) {
    try {
        (void)document.get<T>();
    } catch (const WayruneError& error) {
        if (error.kind() != WayruneError::Kind::invalidInput) {
            return testing::AssertionFailure() << "wrong error kind: " << error.description();
        }
        if (error.message().find(mention) == std::string::npos) {
            return testing::AssertionFailure()
                   << "message does not mention " << mention << ": " << error.message();
        }
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "decoded " << document.dump();
}

// `document` with `key` removed (a missing key) or replaced.
inline nlohmann::json without(nlohmann::json document, const std::string& key) {
    document.erase(key);
    return document;
}
inline nlohmann::json with(nlohmann::json document, const std::string& key, nlohmann::json value) {
    document[key] = std::move(value);
    return document;
}

}  // namespace wayrune
