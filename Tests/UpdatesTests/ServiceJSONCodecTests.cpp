#include "Updates/ServiceJSONCodec.hpp"

#include <gtest/gtest.h>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

using nlohmann::json;

std::string dateFailure(const json& value) {
    try {
        ServiceJSONCodec::date(value);
    } catch (const WayruneError& error) {
        return error.message();
    }
    return "decoded";
}

TEST(ServiceJSONCodec, DatesAreInternetDateTimesOrSeconds) {
    constexpr double noon = 1714566645;  // 2024-05-01T12:30:45Z
    EXPECT_DOUBLE_EQ(ServiceJSONCodec::date("2024-05-01T12:30:45.123Z"), noon + 0.123);
    EXPECT_EQ(ServiceJSONCodec::date("2024-05-01T12:30:45Z"), noon);
    EXPECT_EQ(ServiceJSONCodec::date("2024-05-01T14:30:45+02:00"), noon);
    EXPECT_EQ(ServiceJSONCodec::date("2024-05-01T10:00:45-02:30"), noon);
    EXPECT_EQ(ServiceJSONCodec::date("2024-02-29T00:00:00Z"), 1709164800);
    EXPECT_EQ(ServiceJSONCodec::date("1969-12-31T23:59:59Z"), -1);
    EXPECT_EQ(ServiceJSONCodec::date(0), 0);
    EXPECT_EQ(ServiceJSONCodec::date(1.5), 1.5);

    for (const char* text :
         {"2024-05-01", "2024-05-01 12:30:45Z", "2024-05-01T12:30:45", "2023-02-29T00:00:00Z",
          "2024-05-01T24:00:00Z", "2024-05-01T12:30:45.Z", "2024-05-01T12:30:45Zjunk", ""}) {
        EXPECT_EQ(dateFailure(text), std::string("Invalid ISO-8601 date string: ") + text);
    }
    for (const json& value : {json(true), json(nullptr), json::array(), json::object()}) {
        EXPECT_EQ(dateFailure(value), "Expected ISO-8601 date string or Unix timestamp");
    }
}

TEST(ServiceJSONCodec, ParseRefusesWhatIsNotASmallJSONDocument) {
    EXPECT_EQ(ServiceJSONCodec::parse(R"({"a":[1,{"b":null}]})"),
              json::parse(R"({"a":[1,{"b":null}]})"));
    EXPECT_NO_THROW(ServiceJSONCodec::parse(std::string(ServiceJSONCodec::maximumDepth, '[') +
                                            std::string(ServiceJSONCodec::maximumDepth, ']')));
    for (const std::string& bytes :
         {std::string(), std::string("{"), std::string("{\"a\":\"\xff\"}"), std::string("1e999"),
          std::string(100'000, '['),
          std::string(ServiceJSONCodec::maximumDepth + 1, '[') +
              std::string(ServiceJSONCodec::maximumDepth + 1, ']')}) {
        try {
            ServiceJSONCodec::parse(bytes);
            ADD_FAILURE() << "parsed " << bytes.substr(0, 40);
        } catch (const WayruneError& error) {
            EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
        }
    }
}

}  // namespace
}  // namespace wayrune
