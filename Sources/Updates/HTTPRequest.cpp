#include "Updates/HTTPRequest.hpp"

#include "WayruneCore/Hashing.hpp"

std::size_t std::hash<wayrune::HTTPRequest>::operator()(
    const wayrune::HTTPRequest& r) const noexcept {
    std::size_t headers = r.headers.size();
    for (const auto& [name, value] : r.headers)
        wayrune::hashCombine(headers, wayrune::hashFields(name, value));
    return wayrune::hashFields(r.url, r.method, headers, r.body, r.timeout);
}
