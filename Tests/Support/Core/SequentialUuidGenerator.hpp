#pragma once

#include <cstdint>

#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// Hands out 00000000-0000-4000-8000-000000000001, ...-000000000002, ... in order, so that
// tests know the identifiers that code under test creates.
class SequentialUuidGenerator final : public UuidGenerator {
public:
    explicit SequentialUuidGenerator(std::uint64_t first = 1) : nextValue_(first) {}

    Uuid next() override { return uuidNumber(nextValue_++); }

    // The identifier that the n-th call (counting from `first`) returns.
    static Uuid uuidNumber(std::uint64_t n) {
        Uuid::Bytes bytes{};
        bytes[6] = 0x40;
        bytes[8] = 0x80;
        for (int i = 0; i < 6; ++i)
            bytes[15 - i] = static_cast<std::uint8_t>(n >> (8 * i));
        return Uuid(bytes);
    }

private:
    std::uint64_t nextValue_;
};

}  // namespace wayrune
