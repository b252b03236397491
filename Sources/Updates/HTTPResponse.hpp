#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace wayrune {

// One HTTP answer, whatever its status: judging the status is the caller's business.
struct HTTPResponse {
    int statusCode = 0;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;                            // raw bytes, possibly empty

    bool operator==(const HTTPResponse&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::HTTPResponse> {
    std::size_t operator()(const wayrune::HTTPResponse& response) const noexcept;
};
