#include "Updates/HTTPResponse.hpp"

#include "WayruneCore/Hashing.hpp"

std::size_t std::hash<wayrune::HTTPResponse>::operator()(
    const wayrune::HTTPResponse& r) const noexcept {
    std::size_t headers = r.headers.size();
    for (const auto& [name, value] : r.headers)
        wayrune::hashCombine(headers, wayrune::hashFields(name, value));
    return wayrune::hashFields(r.statusCode, headers, r.body);
}
