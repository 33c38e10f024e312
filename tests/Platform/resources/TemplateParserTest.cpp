// The template parsers refuse malformed bytes and never read past the size
// they are given (the suite runs under AddressSanitizer, and every buffer
// below is its own heap block, so a read one byte too far is reported).
#include <gtest/gtest.h>

#include "RoundTripIds.h"
#include "resources/IconImage.h"
#include "resources/ResourceFormat.h"
#include "resources/Templates.h"
#include "support/CaseName.h"

// The fixture as linked into the program. The array is declared without a bound, so its length has
// to come from the separate size.
extern "C" const unsigned char nimbrel_resource_data[];
extern "C" const std::size_t nimbrel_resource_size;

namespace nimbrel::resources {
namespace {

// Lets a table row name its parser as plain data.
enum class Parser { Dialog, Menu, Accelerators, IconGroup, IconImage };

// Runs one parser over the bytes and reduces its answer to accepted or refused, so that one test
// body can serve all five result types.
bool Parses(Parser parser, const std::vector<std::uint8_t>& bytes)
{
    // A separate heap block of exactly the given size.
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
    // For empty input the block has one byte, but the span's size stays 0: the parser gets a valid
    // pointer and must refuse because of the size.
    std::copy(bytes.begin(), bytes.end(), copy.get());
    const std::span<const std::uint8_t> span(copy.get(), bytes.size());
    switch (parser) {
    case Parser::Dialog: return ParseDialogTemplate(span.data(), span.size()).has_value();
    case Parser::Menu: return ParseMenuTemplate(span.data(), span.size()).has_value();
    case Parser::Accelerators: return ParseAcceleratorTable(span.data(), span.size()).has_value();
    case Parser::IconGroup: return ParseIconGroup(span).has_value();
    case Parser::IconImage: return DecodeIconImage(span).has_value();
    }
    // Reached only with a value outside the enumeration, since each case returns.
    return false;
}

// Copies one fixture resource out of the linked array. The entry's data is only a view, and the
// tests need bytes they can cut.
std::vector<std::uint8_t> FixtureData(std::uint16_t type, std::uint16_t id)
{
    const auto file = ResourceFile::Open({nimbrel_resource_data, nimbrel_resource_size});
    EXPECT_TRUE(file);
    const auto index = file->Find(ResourceKey::Number(type), ResourceKey::Number(id));
    EXPECT_TRUE(index);
    const auto data = file->Entry(*index).data;
    return {data.begin(), data.end()};
}

// A well-formed resource from the fixture: type and id locate it, and parser says what should
// accept it.
struct Valid {
    std::string name;
    Parser parser;
    std::uint16_t type;
    std::uint16_t id;
};

void PrintTo(const Valid& c, std::ostream* out)
{
    *out << c.name;
}

class EveryPrefix : public ::testing::TestWithParam<Valid> {};

// Each layout marks its own end, so a template cut anywhere is incomplete.
TEST_P(EveryPrefix, IsRefusedAndTheWholeAccepted)
{
    const auto bytes = FixtureData(GetParam().type, GetParam().id);
    // The whole must parse first; otherwise refusing every prefix would prove nothing.
    ASSERT_TRUE(Parses(GetParam().parser, bytes));
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(Parses(GetParam().parser, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size)));
    }
}

// The two dialogs differ in the optional font part, which changes where the items begin. The icon
// image is looked up by its own number, 1, not by the id of a group.
INSTANTIATE_TEST_SUITE_P(Fixture, EveryPrefix,
                         ::testing::Values(Valid{"dialog", Parser::Dialog, kTypeDialog, IDD_SETTINGS},
                                           Valid{"dialog without font", Parser::Dialog, kTypeDialog, IDD_PLAIN},
                                           Valid{"menu", Parser::Menu, kTypeMenu, IDM_SETTINGS},
                                           Valid{"accelerators", Parser::Accelerators, kTypeAccelerator, IDA_MAIN},
                                           Valid{"icon group", Parser::IconGroup, kTypeGroupIcon, IDI_GROUP},
                                           Valid{"icon image", Parser::IconImage, kTypeIcon, 1}),
                         nimbrel::test::NameOfCase());

// Handwritten bytes and the parser that must refuse them.
struct Malformed {
    std::string name;
    Parser parser;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const Malformed& c, std::ostream* out)
{
    *out << c.name;
}

class MalformedTemplate : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedTemplate, IsRefused)
{
    EXPECT_FALSE(Parses(GetParam().parser, GetParam().bytes));
}

// A dialog header: style, extended style, item count, x, y, cx, cy, then no
// menu, no class and an empty title.
std::vector<std::uint8_t> DialogHeader(std::uint8_t count)
{
    // These are 24 bytes, with count as the low byte of the item count. The only style bit set is
    // the popup bit, so no font follows the title. Called with a count above 0, it promises items
    // that the caller has to append.
    return {0, 0, 0, 0x80, 0, 0, 0, 0, count, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0, 0, 0, 0};
}

// One item after a 24-byte header (already DWORD-aligned): style, extended
// style, position and size, id, class atom 0x82, empty title, then the
// creation data's size word.
std::vector<std::uint8_t> DialogWithItem(std::uint8_t dataSize, std::size_t dataBytes)
{
    // dataSize is what the template claims and dataBytes is what really follows, so the two can be
    // made to disagree. The size word counts itself: 6 means 4 bytes of data, and 1 is less than
    // the word alone.
    auto bytes = DialogHeader(1);
    const std::vector<std::uint8_t> item = {0, 0, 0, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 5, 0, 1, 0, 0xFF, 0xFF, 0x82, 0, 0, 0, dataSize, 0};
    bytes.insert(bytes.end(), item.begin(), item.end());
    bytes.resize(bytes.size() + dataBytes, 0xAB);
    return bytes;
}

// Builds depth popups, each the only and last item of its level, around a single command with id
// 1. A popup has no id word, so its text comes straight after the flags.
std::vector<std::uint8_t> NestedMenu(int depth)
{
    std::vector<std::uint8_t> bytes = {0, 0, 0, 0};
    for (int i = 0; i < depth; ++i)
        bytes.insert(bytes.end(), {0x90, 0x00, 'p', 0, 0, 0});  // MF_POPUP | MF_END, "p"
    bytes.insert(bytes.end(), {0x80, 0x00, 1, 0, 'x', 0, 0, 0});
    return bytes;
}

// Builds a 72-byte icon image: a 40-byte bitmap header and 32 bytes for pixels and mask. height2
// is the header's height, which in an icon counts the colour rows and the mask rows together, so 2
// means an image one pixel high.
std::vector<std::uint8_t> IconImage(std::uint16_t bitCount, std::int32_t width, std::int32_t height2, std::uint32_t compression)
{
    std::vector<std::uint8_t> bytes(40 + 4 * 4 + 4 * 2 + 8, 0);
    // Writes the low size bytes of value, lowest first, whatever the machine's byte order.
    const auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, 40, 4);
    put(4, static_cast<std::uint32_t>(width), 4);
    put(8, static_cast<std::uint32_t>(height2), 4);
    put(12, 1, 2);
    put(14, bitCount, 2);
    put(16, compression, 4);
    return bytes;
}

// Most rows differ from a plausible template in one respect. The group "count past the end" claims
// 2 images, but its 20 bytes hold the 6-byte header and one 14-byte entry. The short accelerator
// has 7 of its 8 bytes. The last image is 4 by 4 at 32 bits, which needs 64 bytes of colour after
// the header where only 32 exist.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedTemplate,
    ::testing::Values(
        Malformed{"dialog extended layout", Parser::Dialog, {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        Malformed{"dialog more items than bytes", Parser::Dialog, DialogHeader(200)},
        Malformed{"dialog unterminated title", Parser::Dialog, {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0, 0, 'a', 0}},
        Malformed{"dialog creation data size 1", Parser::Dialog, DialogWithItem(1, 4)},
        Malformed{"dialog creation data past the end", Parser::Dialog, DialogWithItem(20, 4)},
        Malformed{"menu version 1", Parser::Menu, {1, 0, 4, 0, 0x80, 0, 1, 0, 'x', 0, 0, 0}},
        Malformed{"menu header extension past the end", Parser::Menu, {0, 0, 0xFF, 0x00, 0x80, 0, 1, 0, 'x', 0, 0, 0}},
        Malformed{"menu without end flag", Parser::Menu, {0, 0, 0, 0, 0x00, 0, 1, 0, 'x', 0, 0, 0}},
        Malformed{"menu popup without end flag", Parser::Menu, {0, 0, 0, 0, 0x90, 0, 'p', 0, 0, 0, 0x00, 0, 1, 0, 0, 0}},
        Malformed{"menu nested too deeply", Parser::Menu, NestedMenu(17)},
        Malformed{"accelerators without last flag", Parser::Accelerators, {1, 0, 'A', 0, 1, 0, 0, 0}},
        Malformed{"accelerators short entry", Parser::Accelerators, {0x81, 0, 'A', 0, 1, 0, 0}},
        Malformed{"accelerators empty", Parser::Accelerators, {}},
        Malformed{"icon group of cursors", Parser::IconGroup, {0, 0, 2, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 1, 0}},
        Malformed{"icon group without images", Parser::IconGroup, {0, 0, 1, 0, 0, 0}},
        Malformed{"icon group image id 0", Parser::IconGroup, {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 0, 0}},
        Malformed{"icon group count past the end", Parser::IconGroup, {0, 0, 1, 0, 2, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 1, 0}},
        Malformed{"icon image 24 bits", Parser::IconImage, IconImage(24, 1, 2, 0)},
        Malformed{"icon image compressed", Parser::IconImage, IconImage(32, 1, 2, 1)},
        Malformed{"icon image width 0", Parser::IconImage, IconImage(32, 0, 2, 0)},
        Malformed{"icon image too wide", Parser::IconImage, IconImage(32, 300, 2, 0)},
        Malformed{"icon image odd height", Parser::IconImage, IconImage(32, 1, 3, 0)},
        Malformed{"icon image pixels past the end", Parser::IconImage, IconImage(32, 4, 8, 0)}),
    nimbrel::test::NameOfCase());

// The size of 100 is deliberate: a parser that checked only the size would go on to read from
// null.
TEST(MalformedTemplate, NullDataIsRefused)
{
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 100));
    EXPECT_FALSE(ParseMenuTemplate(nullptr, 100));
    EXPECT_FALSE(ParseAcceleratorTable(nullptr, 100));
}

TEST(DialogTemplateParser, CreationDataAndOrdinals)
{
    // Creation data of 4 bytes: the size word says 6.
    const auto bytes = DialogWithItem(6, 4);
    const auto dialog = ParseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->items.size(), 1u);
    // In the template a 0xFFFF word comes first and marks the class as an ordinal, so 0x82 is
    // stored as an id and not as text.
    EXPECT_EQ(dialog->items[0].windowClass.id, 0x82);
    // The size word itself is not part of the result. The extra parentheses keep the commas from
    // splitting the macro's arguments.
    EXPECT_EQ(dialog->items[0].creationData, (std::vector<BYTE>{0xAB, 0xAB, 0xAB, 0xAB}));
}

TEST(MenuTemplateParser, DeepestAllowedNesting)
{
    // Fifteen popups and the innermost command make 16 levels of items, all accepted; the table
    // above has 17 popups refused.
    const auto bytes = NestedMenu(15);
    const auto menu = ParseMenuTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(menu);
    // Points into menu and moves one level down per step. Each size is asserted before element 0
    // is used, so a level lost by the parser ends the test instead of being read.
    const std::vector<MenuItem>* level = &*menu;
    for (int i = 0; i < 15; ++i) {
        ASSERT_EQ(level->size(), 1u);
        level = &(*level)[0].children;
    }
    ASSERT_EQ(level->size(), 1u);
    // Reaching the command's id shows that the innermost level was kept and not cut off.
    EXPECT_EQ((*level)[0].id, 1);
}

}  // namespace
}  // namespace nimbrel::resources
