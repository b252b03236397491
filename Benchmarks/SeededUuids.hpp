#pragma once

#include <cstdint>
#include <random>

#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// Identifiers from a fixed seed, so every run builds the same database.
class SeededUuids final : public UuidGenerator {
public:
    explicit SeededUuids(std::uint64_t seed = 20240601) : random_(seed) {}

    Uuid next() override {
        Uuid::Bytes bytes{};
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(random_());
        return Uuid::version4(bytes);
    }

private:
    std::mt19937_64 random_;
};

}  // namespace wayrune
