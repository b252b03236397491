#include <gtest/gtest.h>

#include "ContextProviders/Browser/AddressBarLocator.hpp"
#include "Support/ContextProviders/FakeAXNode.hpp"

namespace wayrune {
namespace {

AXNodePtr labelled(std::string value, std::string label = "Search or enter address") {
    return makeAXNode(
        {.role = "AXTextField", .value = std::move(value), .description = std::move(label)});
}

AXNodePtr plainField(std::string value) {
    return makeAXNode({.role = "AXComboBox", .value = std::move(value)});
}

std::optional<std::string> locate(std::vector<AXNodePtr> children) {
    return AddressBarLocator::url(makeAXWindow("Browser", std::move(children)));
}

AXNodePtr toolbar(std::vector<AXNodePtr> children) {
    return makeAXNode({.role = "AXToolbar", .children = std::move(children)});
}

TEST(AddressBarLocatorTests, LabelledFieldFirst) {
    EXPECT_EQ(locate({plainField("other.example"), labelled("docs.example.com/a")}),
              "docs.example.com/a");
    EXPECT_EQ(locate({labelled("example.jp", "アドレスとサーチ")}), "example.jp");
    EXPECT_EQ(locate({labelled("https://a.example/x", "")}), std::nullopt);  // no label, no toolbar
    EXPECT_EQ(locate({}), std::nullopt);
}

TEST(AddressBarLocatorTests, UnusableLabelledValuesDoNotEndTheSearch) {
    EXPECT_EQ(
        locate({labelled("quarterly report.pdf"), labelled("report.pdf"), labelled("b.example")}),
        "b.example");
    EXPECT_EQ(locate({labelled("report.pdf"), toolbar({plainField("c.example/x")})}),
              "c.example/x");
}

TEST(AddressBarLocatorTests, BareFileNamesCountOnlyInToolbars) {
    EXPECT_EQ(locate({labelled("notes.md")}), "notes.md");
    EXPECT_EQ(locate({toolbar({plainField("notes.md")})}), std::nullopt);
    for (const char* address : {"notes.md/readme", "notes.md?x=1", "notes.md#top"}) {
        EXPECT_EQ(locate({toolbar({plainField(address)})}), address);
    }
    EXPECT_EQ(locate({labelled("localhost:3000")}), "localhost:3000");
    EXPECT_EQ(locate({toolbar({plainField("localhost:3000")})}), std::nullopt);  // no dot
}

TEST(AddressBarLocatorTests, FileNameTest) {
    struct Row {
        const char* text;
        bool strict;
        bool loose;
    };
    for (const Row& row :
         {Row{"report.PDF", true, true}, Row{"archive.zip", false, true},
          Row{"archive.zip:8080", false, false}, Row{"file://x/report.pdf", false, false},
          Row{"https://report.pdf", false, false}, Row{"example.com", false, false},
          Row{"localhost", false, false}}) {
        EXPECT_EQ(AddressBarLocator::looksLikeSchemelessFilename(row.text, true), row.strict)
            << row.text;
        EXPECT_EQ(AddressBarLocator::looksLikeSchemelessFilename(row.text, false), row.loose)
            << row.text;
    }
}

}  // namespace
}  // namespace wayrune
