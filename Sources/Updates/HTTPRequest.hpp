#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wayrune {

// One HTTP request as the update check builds it. Bodies are raw bytes held in a string.
struct HTTPRequest {
    std::string url;  // the full address, query included
    std::string method = "GET";
    std::map<std::string, std::string> headers;  // name to value, set on the request
    std::optional<std::string> body;             // absent for a GET
    double timeout = 15;                         // seconds the request may go without data

    bool operator==(const HTTPRequest&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::HTTPRequest> {
    std::size_t operator()(const wayrune::HTTPRequest& request) const noexcept;
};
