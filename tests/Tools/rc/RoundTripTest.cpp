// The fixture script, compiled at build time and embedded into this test,
// read back with the platform's parsers: every field as the script gave it.
#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "RoundTripIds.h"
#include "resources/IconImage.h"
#include "resources/ResourceFormat.h"
#include "resources/StringResource.h"
#include "resources/Templates.h"

// Opens the resource data linked into the test with ResourceFile and checks that the parsers give
// back the values expected from the script. The fixture opens the file again for each of its
// tests, which then fetch a resource's bytes through Data, by type and by number or name, and pass
// them to the parser for that type. Some checks look at the raw bytes instead, where the layout
// itself matters: the start of the first dialog item, the end mark of the accelerator table, the
// length of strings and the pixel order of icons.
extern "C" const unsigned char nimbrel_resource_data[];
// The array is declared without a bound, so sizeof cannot give its length and the size has to come
// as a symbol of its own.
extern "C" const std::size_t nimbrel_resource_size;

namespace nimbrel::resources {
namespace {

// Gives a view without copying; the data has static storage, so spans taken from it stay valid
// through the whole run.
std::span<const std::uint8_t> EmbeddedBytes()
{
    return {nimbrel_resource_data, nimbrel_resource_size};
}

class RoundTrip : public ::testing::Test {
protected:
    // The file is opened here and not in a constructor because ASSERT_TRUE needs a function it can
    // return from. A failure here skips the test body, so the tests may use file_ without checking
    // it.
    void SetUp() override
    {
        file_ = ResourceFile::Open(EmbeddedBytes());
        ASSERT_TRUE(file_);
    }

    // Looks an entry up and returns a view of its data. A missing one is recorded as a failure and
    // gives an empty span, so the test goes on until its own assertion on the parsed result. With
    // no language given, the lookup gets nullopt, which differs from asking for language 0.
    std::span<const std::uint8_t> Data(std::uint16_t type, const ResourceKey& name,
                                       std::optional<std::uint16_t> language = std::nullopt)
    {
        const auto index = file_->Find(ResourceKey::Number(type), name, language);
        if (!index) {
            ADD_FAILURE() << "resource of type " << type << " not found";
            return {};
        }
        return file_->Entry(*index).data;
    }

    std::span<const std::uint8_t> Data(std::uint16_t type, std::uint16_t id) { return Data(type, ResourceKey::Number(id)); }

    std::optional<ResourceFile> file_;
};

// WS_CHILD 0x40000000 plus WS_VISIBLE 0x10000000, the part that all the expected controls share.
constexpr DWORD kChildVisible = 0x50000000;

// What one control must read back as. The class is given either as an atom with an empty name or
// as a name with atom 0.
struct ExpectedItem {
    WORD classAtom;  // 0 when the class is a name
    std::u16string className;
    std::u16string title;
    WORD id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
};

TEST_F(RoundTrip, FileValidates)
{
    EXPECT_TRUE(ResourceFile::Validate(EmbeddedBytes()));
}

TEST_F(RoundTrip, DialogHeaderAndEveryControlKind)
{
    const auto bytes = Data(kTypeDialog, IDD_SETTINGS);
    const auto dialog = ParseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    // The sum is 0x80000000 + 0x10000000 + 0x80 + 0x40, in the order of the names.
    EXPECT_EQ(dialog->style, 0x900000C0u);  // WS_POPUP | WS_VISIBLE | DS_MODALFRAME, and DS_SETFONT from FONT
    EXPECT_EQ(dialog->exStyle, 0x80000000u);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->cx, 160);
    EXPECT_EQ(dialog->cy, 180);
    EXPECT_EQ(dialog->menu.id, IDM_SETTINGS);
    // A dialog without a class of its own reads as number 0 together with an empty name.
    EXPECT_EQ(dialog->windowClass.id, 0);
    EXPECT_TRUE(dialog->windowClass.name.empty());
    EXPECT_EQ(dialog->caption, u"Settings");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->faceName, u"Tahoma");

    // The rows follow the order of the items in the template. The atoms are the predefined window
    // classes: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box. An id of 0xFFFF is -1 in 16
    // bits. The styles are the shared part plus the control's own bits: for OK, 0x50000000 |
    // 0x00010001 gives 0x50010001, with WS_TABSTOP and BS_DEFPUSHBUTTON.
    const std::vector<ExpectedItem> expected = {
        {0x82, u"", u"&Number:", IDC_LABEL, kChildVisible | 0x00020000, 0, 4, 4, 152, 10},
        {0x81, u"", u"", IDC_NUMBER, kChildVisible | 0x00010080, 0, 4, 16, 152, 12},
        {0x80, u"", u"Close after use", IDC_AUTOEXIT, kChildVisible | 0x00010003, 0, 4, 32, 152, 10},
        {0x83, u"", u"", IDC_MODES, kChildVisible | 0x00800100, 0, 4, 46, 120, 12},
        {0, u"msctls_updown32", u"", IDC_SPIN, kChildVisible | 0x34, 0, 124, 46, 10, 12},
        {0, u"SysListView32", u"", IDC_LIST, kChildVisible | 0x00800005, 0, 0, 62, 160, 60},
        {0, u"SysDateTimePick32", u"", IDC_WHEN, kChildVisible | 0x00010000, 0, 4, 126, 100, 12},
        {0, u"msctls_progress32", u"", IDC_PROGRESS, kChildVisible | 0x1, 0x00020000, 4, 142, 152, 8},
        {0x80, u"", u"Group", 0xFFFF, kChildVisible | 0x7, 0, 0, 152, 160, 28},
        {0x80, u"", u"Cancel", 2, kChildVisible | 0x00010000, 0, 4, 162, 50, 14},
        {0x80, u"", u"OK", 1, kChildVisible | 0x00010001, 0, 106, 162, 50, 14},
        {0x82, u"", u"c", 0xFFFF, kChildVisible | 0x00020001, 0, 60, 162, 10, 10},
        {0x82, u"", u"r", 0xFFFF, kChildVisible | 0x00020082, 0, 70, 162, 10, 10},
        {0x80, u"", u"x", 700, kChildVisible | 0x00010002, 0, 80, 162, 10, 10},
        {0x80, u"", u"g", 701, kChildVisible | 0x7, 0, 90, 162, 10, 10},
    };
    // Stops on a different count, since the loop indexes both lists with the same i.
    ASSERT_EQ(dialog->items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i));
        const DialogItem& item = dialog->items[i];
        const ExpectedItem& want = expected[i];
        EXPECT_EQ(item.windowClass.id, want.classAtom);
        EXPECT_EQ(item.windowClass.name, want.className);
        EXPECT_EQ(item.title.id, 0);
        EXPECT_EQ(item.title.name, want.title);
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.exStyle, want.exStyle);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
        EXPECT_TRUE(item.creationData.empty());
    }
}

TEST_F(RoundTrip, ItemsStartAtDwordBoundaries)
{
    const auto bytes = Data(kTypeDialog, IDD_SETTINGS);
    // The first item follows the header, menu, class, caption and font at the
    // next 4-byte boundary: 18 + 4 (menu ordinal) + 2 (no class) + 18 ("Settings")
    // + 2 (size) + 14 ("Tahoma") = 58, so it starts at 60 with its style.
    ASSERT_GT(bytes.size(), 64u);
    DWORD style = 0;
    // Copying the bytes avoids reading a DWORD through a pointer to bytes.
    std::memcpy(&style, bytes.data() + 60, 4);
    EXPECT_EQ(style, kChildVisible | 0x00020000u);
    // Offsets in a template count from its start, so an item at offset 60 is aligned in memory
    // only if the data itself begins at a multiple of 4.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.data()) % 4, 0u);
}

TEST_F(RoundTrip, DialogDefaultsAndExtendedForm)
{
    const auto plainBytes = Data(kTypeDialog, IDD_PLAIN);
    const auto plain = ParseDialogTemplate(plainBytes.data(), plainBytes.size());
    ASSERT_TRUE(plain);
    // WS_CAPTION is 0x00C00000 and already contains WS_BORDER, 0x00800000. With WS_POPUP
    // 0x80000000 and WS_SYSMENU 0x00080000 this makes 0x80C80000.
    EXPECT_EQ(plain->style, 0x80C80000u);  // WS_POPUP | WS_BORDER | WS_SYSMENU, and WS_CAPTION from CAPTION
    EXPECT_EQ(plain->x, 10);
    EXPECT_EQ(plain->y, 20);
    EXPECT_EQ(plain->cx, 30);
    EXPECT_EQ(plain->cy, 40);
    EXPECT_EQ(plain->caption, u"Plain");
    // Size 0 stands for no font, which agrees with a style that lacks DS_SETFONT, 0x40.
    EXPECT_EQ(plain->pointSize, 0);
    ASSERT_EQ(plain->items.size(), 1u);
    EXPECT_EQ(plain->items[0].title.name, u"only");

    const auto extendedBytes = Data(kTypeDialog, IDD_EXTENDED);
    const auto extended = ParseDialogTemplate(extendedBytes.data(), extendedBytes.size());
    ASSERT_TRUE(extended);
    // WS_CHILD and DS_SETFONT; WS_VISIBLE is not among them.
    EXPECT_EQ(extended->style, 0x40000040u);
    EXPECT_EQ(extended->pointSize, 9);
    EXPECT_EQ(extended->faceName, u"Arial");
    // Class and menu are names here, where the settings dialog has a number for its menu.
    EXPECT_EQ(extended->windowClass.name, u"MyDialogClass");
    EXPECT_EQ(extended->menu.name, u"NAMEDMENU");
    EXPECT_TRUE(extended->items.empty());
}

TEST_F(RoundTrip, MenuWithNestedPopups)
{
    const auto bytes = Data(kTypeMenu, IDM_SETTINGS);
    const auto menu = ParseMenuTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 2u);
    EXPECT_EQ((*menu)[0].text, u"Done");
    EXPECT_EQ((*menu)[0].id, 1);
    EXPECT_EQ((*menu)[0].flags, 0);
    const MenuItem& popup = (*menu)[1];
    EXPECT_EQ(popup.text, u"Menu");
    // In the stored form the last item of a level also carries MF_END, 0x80. The parser leaves it
    // out: this popup ends the top level and still reads 0x10, not 0x90.
    EXPECT_EQ(popup.flags, 0x10);  // MF_POPUP
    ASSERT_EQ(popup.children.size(), 4u);
    EXPECT_EQ(popup.children[0].text, u"New");
    EXPECT_EQ(popup.children[0].id, IDM_NEW);
    EXPECT_EQ(popup.children[1].id, IDM_EDIT);
    EXPECT_EQ(popup.children[1].flags, 0x1);  // MF_GRAYED
    EXPECT_EQ(popup.children[2].flags, 0x800);  // MF_SEPARATOR
    EXPECT_TRUE(popup.children[2].text.empty());
    const MenuItem& more = popup.children[3];
    EXPECT_EQ(more.flags, 0x10);
    ASSERT_EQ(more.children.size(), 1u);
    EXPECT_EQ(more.children[0].text, u"Exit");
    EXPECT_EQ(more.children[0].id, IDM_EXIT);
    EXPECT_EQ(more.children[0].flags, 0x8);  // MF_CHECKED

    // The lookup uses small letters, while the extended dialog holds the same name as NAMEDMENU.
    const auto named = Data(kTypeMenu, ResourceKey::Text(u"namedmenu"));
    EXPECT_TRUE(ParseMenuTemplate(named.data(), named.size()));
}

TEST_F(RoundTrip, StringsAreStoredZeroTerminated)
{
    // The texts cover escapes, an empty string and characters outside ASCII; those used here take
    // one UTF-16 unit each.
    const struct {
        std::uint16_t id;
        std::u16string text;
    } cases[] = {
        {IDS_TITLE, u"Nimbrel"},
        {IDS_ESCAPES, u"Tab\there, \"quoted\", \"too\", back\\slash\nnew line"},
        {IDS_JOINED, u"first second"},
        {IDS_EMPTY, u""},
        {IDS_UNICODE, u"Gr\u00FC\u00DFe \u20AC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto text = StoredString(*file_, c.id);
        ASSERT_TRUE(text);
        EXPECT_EQ(std::u16string(*text), c.text);
        // A string is a resource under its own id, not part of a block of sixteen as in desktop
        // Windows. The size counts the closing zero: the empty string takes 2 bytes, and the seven
        // units of the last text take 2 * (7 + 1) = 16.
        EXPECT_EQ(Data(kTypeString, c.id).size(), 2 * (c.text.size() + 1));
        // Reads through data() one unit past the text, where the zero counted above has to be.
        EXPECT_EQ(text->data()[text->size()], u'\0');
    }
    // An id with no string gives no value, which differs from the empty text of IDS_EMPTY.
    EXPECT_FALSE(StoredString(*file_, 299));
}

TEST_F(RoundTrip, AcceleratorTable)
{
    const auto bytes = Data(kTypeAccelerator, IDA_MAIN);
    ASSERT_EQ(bytes.size(), 5 * 8u);
    // Entries are 8 bytes, so the fifth begins at byte 32, and its first byte holds the flags.
    EXPECT_EQ(bytes[4 * 8] & 0x80, 0x80);  // the last entry is flagged
    const auto table = ParseAcceleratorTable(bytes.data(), bytes.size());
    ASSERT_TRUE(table);
    // The end mark seen in the raw bytes is not passed on, so the last entry is expected with virt
    // 0. With VIRTKEY the key is a key code, hence the capital letters; without it the key is a
    // character, so 'a' stays small, and ^Q is 0x51 - 0x40 = 0x11.
    const std::vector<Accelerator> expected = {
        {0x01 | 0x08, 'N', IDM_NEW},         // VIRTKEY, CONTROL
        {0x01 | 0x04 | 0x02, 'E', IDM_EDIT},  // VIRTKEY, SHIFT, NOINVERT; the letter as its key code
        {0x01 | 0x10, 0x70, IDM_EXIT},        // VK_F1, ALT
        {0, 0x11, IDM_EXIT},                  // ^Q is character 17
        {0, 'a', IDM_NEW},
    };
    ASSERT_EQ(table->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*table)[i].virt, expected[i].virt);
        EXPECT_EQ((*table)[i].key, expected[i].key);
        EXPECT_EQ((*table)[i].cmd, expected[i].cmd);
    }
}

TEST_F(RoundTrip, IconGroupWithTwoSizes)
{
    const auto group = ParseIconGroup(Data(kTypeGroupIcon, IDI_GROUP));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->size(), 2u);
    EXPECT_EQ((*group)[0].width, 16);
    EXPECT_EQ((*group)[1].width, 32);
    EXPECT_EQ((*group)[1].height, 32);
    EXPECT_EQ((*group)[1].bitCount, 32);

    // The group lists sizes and ids; the pixels are in a separate icon resource found through
    // imageId.
    const auto smallImage = Data(kTypeIcon, (*group)[0].imageId);
    EXPECT_EQ((*group)[0].bytes, smallImage.size());
    // The platform's layout: a 40-byte header with the doubled height, then
    // the rows bottom-up as B, G, R, A; row 15 starts with an opaque red pixel.
    ASSERT_GE(smallImage.size(), 44u);
    EXPECT_EQ(smallImage[0], 40);
    // The height follows the header size and the width, 4 bytes each, so byte 8 is its low byte: 2
    // * 16 = 32.
    EXPECT_EQ(smallImage[8], 32);
    EXPECT_EQ(std::vector<std::uint8_t>(smallImage.begin() + 40, smallImage.begin() + 44),
              (std::vector<std::uint8_t>{0x00, 0x00, 0xFF, 0xFF}));

    const auto small = DecodeIconImage(smallImage);
    ASSERT_TRUE(small);
    // The decoded pixels run from the top row down, the reverse of the stored rows, so index 0 is
    // the top left.
    EXPECT_EQ(small->argb[0], 0xFF00FF00u);       // top left: green
    EXPECT_EQ(small->argb[1], 0xFFFF0000u);       // red
    // The shift leaves the alpha alone; the colour under a transparent pixel is not checked.
    EXPECT_EQ(small->argb[8] >> 24, 0u);          // the right half is transparent
    const auto large = DecodeIconImage(Data(kTypeIcon, (*group)[1].imageId));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->argb[0], 0x800000FFu);       // half-transparent blue
    // Index 32 * 32 - 1 = 1023 is the bottom right pixel, opaque white.
    EXPECT_EQ(large->argb[32 * 32 - 1], 0xFFFFFFFFu);

    const auto single = ParseIconGroup(Data(kTypeGroupIcon, IDI_SMALL));
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 1u);
    // Image ids must differ between groups, or one icon would show the other's picture.
    EXPECT_NE((*single)[0].imageId, (*group)[0].imageId);
}

TEST_F(RoundTrip, RcDataAndLanguages)
{
    const auto blob = Data(kTypeRcData, ResourceKey::Text(u"Blob"));
    // Numbers are stored low byte first, so 34 12 reads as 0x1234. The text keeps its closing
    // zero, and nothing pads the ten bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(blob.begin(), blob.end()),
              (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0x34, 0x12, 0xBC, 0x9A, 0x78, 0x56}));

    const auto german = ResourceKey::Number(IDS_TITLE + 100);
    EXPECT_TRUE(file_->Find(ResourceKey::Number(kTypeRcData), german, 0x0407));
    // A lookup with a language must match it: 0 does not find the entry stored under 0x0407, which
    // is German, while the next lookup names no language and does find it.
    EXPECT_FALSE(file_->Find(ResourceKey::Number(kTypeRcData), german, 0));
    EXPECT_TRUE(file_->Find(ResourceKey::Number(kTypeRcData), german));
}

}  // namespace
}  // namespace nimbrel::resources
