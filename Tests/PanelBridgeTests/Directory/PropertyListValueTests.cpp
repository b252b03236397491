#include "PanelBridge/Directory/PropertyListValue.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wayrune {
namespace {

namespace fs = std::filesystem;

// A binary property list of {"a\0é": "/x", "Key": "/Users/me", "Other": "é\0x",
// "List": ["/a", "b\0c"]}, as the platform's own writer lays it out: "a\0é" and "é\0x"
// are UTF-16 texts, "b\0c" an ASCII one.
const std::vector<std::uint8_t> binaryWithNuls = {
    0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd4, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09,
    0x0a, 0x53, 0x4b, 0x65, 0x79, 0x54, 0x4c, 0x69, 0x73, 0x74, 0x55, 0x4f, 0x74, 0x68, 0x65, 0x72,
    0x63, 0x00, 0x61, 0x00, 0x00, 0x00, 0xe9, 0x59, 0x2f, 0x55, 0x73, 0x65, 0x72, 0x73, 0x2f, 0x6d,
    0x65, 0xa2, 0x07, 0x08, 0x52, 0x2f, 0x61, 0x53, 0x62, 0x00, 0x63, 0x63, 0x00, 0xe9, 0x00, 0x00,
    0x00, 0x78, 0x52, 0x2f, 0x78, 0x08, 0x11, 0x15, 0x1a, 0x20, 0x27, 0x31, 0x34, 0x37, 0x3b, 0x42,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0b,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x45};

void appendBigEndian(std::string& out, std::uint64_t value, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A binary property list whose objects are all arrays, object i holding references to
// `arrays[i]`; object 0 is the top.
std::string binaryArrays(const std::vector<std::vector<std::uint32_t>>& arrays) {
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& refs : arrays) {
        offsets.push_back(out.size());
        if (refs.size() < 15) {
            out += static_cast<char>(0xA0 | refs.size());
        } else {
            out += '\xAF';
            out += '\x12';
            appendBigEndian(out, refs.size(), 4);
        }
        for (const auto ref : refs)
            appendBigEndian(out, ref, 4);
    }
    const auto table = out.size();
    for (const auto offset : offsets)
        appendBigEndian(out, offset, 8);
    out += std::string(6, '\0');
    out += '\x08';  // offset size
    out += '\x04';  // reference size
    appendBigEndian(out, arrays.size(), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

// `levels` arrays each holding the next one `copies` times, and an empty one inside.
std::string nestedBinary(std::uint32_t levels, std::size_t copies = 1) {
    std::vector<std::vector<std::uint32_t>> arrays(levels + 1);
    for (std::uint32_t i = 0; i < levels; ++i)
        arrays[i].assign(copies, i + 1);
    return binaryArrays(arrays);
}

std::string nestedXML(std::size_t levels) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (std::size_t i = 0; i < levels; ++i)
        xml += "<array>";
    for (std::size_t i = 0; i < levels; ++i)
        xml += "</array>";
    return xml + "</plist>";
}

int depthOf(const PropertyListValue& value) {
    int depth = 0;
    for (const auto* node = &value; node->array() && !node->array()->empty();
         node = &node->array()->front()) {
        ++depth;
    }
    return depth;
}

// The library's text getters abort on a text holding U+0000; such texts are kept as values
// no reader uses and such keys are left out, while the rest of the file still reads.
TEST(PropertyListTest, TextsAndKeysHoldingNulAreSkipped) {
    const auto binary = parsePropertyList(std::string_view(
        reinterpret_cast<const char*>(binaryWithNuls.data()), binaryWithNuls.size()));
    ASSERT_TRUE(binary && binary->dictionary());
    EXPECT_EQ(binary->dictionary()->size(), 3u);
    ASSERT_TRUE(binary->find("Key") && binary->find("Key")->text());
    EXPECT_EQ(*binary->find("Key")->text(), "/Users/me");
    ASSERT_TRUE(binary->find("Other"));
    EXPECT_EQ(binary->find("Other")->text(), nullptr);
    const auto* list = binary->find("List") ? binary->find("List")->array() : nullptr;
    ASSERT_TRUE(list && list->size() == 2);
    EXPECT_EQ(*list->at(0).text(), "/a");
    EXPECT_EQ(list->at(1).text(), nullptr);

    // The same in XML, as a tool writes it from such a binary file: raw U+0000 bytes.
    constexpr char xml[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>a\0b</key><string>c</string><key>s</key><string>x\0y</string>"
        "<key>t</key><string>ok</string></dict></plist>";
    const auto parsed = parsePropertyList(std::string_view(xml, sizeof xml - 1));
    ASSERT_TRUE(parsed && parsed->dictionary());
    EXPECT_EQ(parsed->dictionary()->size(), 2u);
    EXPECT_EQ(parsed->find("a"), nullptr);
    ASSERT_TRUE(parsed->find("s"));
    EXPECT_EQ(parsed->find("s")->text(), nullptr);
    ASSERT_TRUE(parsed->find("t") && parsed->find("t")->text());
    EXPECT_EQ(*parsed->find("t")->text(), "ok");
}

// Nesting is refused on the bytes, before the library (which recurses per level while it
// parses and frees) builds a tree: 200,000 levels are a 3 MB XML file.
TEST(PropertyListTest, NestingBeyondTheLimitIsRefusedBeforeParsing) {
    EXPECT_EQ(parsePropertyList(nestedXML(200'000)), std::nullopt);
    EXPECT_EQ(parsePropertyList(nestedBinary(200'000)), std::nullopt);
    EXPECT_EQ(parsePropertyList(nestedXML(65)), std::nullopt);
    EXPECT_EQ(parsePropertyList(nestedBinary(64)), std::nullopt);

    const auto xml = parsePropertyList(nestedXML(64));
    ASSERT_TRUE(xml);
    EXPECT_EQ(depthOf(*xml), 63);
    const auto binary = parsePropertyList(nestedBinary(63));
    ASSERT_TRUE(binary);
    EXPECT_EQ(depthOf(*binary), 63);

    // Shared objects are copied into the tree: 40 levels holding the next one twice would
    // be 2^40 values.
    EXPECT_EQ(parsePropertyList(nestedBinary(40, 2)), std::nullopt);
    EXPECT_TRUE(parsePropertyList(nestedBinary(10, 2)));
    // A cycle and a reference past the table.
    EXPECT_EQ(parsePropertyList(binaryArrays({{1}, {0}})), std::nullopt);
    EXPECT_EQ(parsePropertyList(binaryArrays({{7}})), std::nullopt);
}

TEST(PropertyListTest, FilesBeyondTheSizeLimitAreNotRead) {
    const auto file = (fs::temp_directory_path() / "wayrune-plist-large.plist").string();
    const auto write = [&](std::size_t textBytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><string>"
            << std::string(textBytes, 'a') << "</string></plist>";
    };
    write(1024);
    const auto small = readPropertyListFile(file);
    ASSERT_TRUE(small && small->text());
    EXPECT_EQ(small->text()->size(), 1024u);
    write(9 * 1024 * 1024);
    EXPECT_EQ(readPropertyListFile(file), std::nullopt);
    fs::remove(file);
}

}  // namespace
}  // namespace wayrune
