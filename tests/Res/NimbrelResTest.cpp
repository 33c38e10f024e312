// NimbrelRes.dll as the program uses it: loaded from the bin folder as a data
// file, every resource looked up by its id from resource.h. The strings must
// exist and take exactly the format arguments the program passes; each dialog
// must hold the controls the program addresses, laid out on the Smartphone
// screen; each menu bar must put the program's commands on its two soft keys;
// each icon must have the sizes the lists load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "resource.h"
#include "resources/IconImage.h"
#include "resources/Templates.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace {

using nimbrel::resources::DialogItem;
using nimbrel::resources::DialogTemplate;
using nimbrel::resources::MenuItem;

// The style bits the checks read (the platform's values).
constexpr DWORD kWsPopup = 0x80000000, kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabStop = 0x00010000;
constexpr DWORD kDsSetFont = 0x40;
constexpr DWORD kEsMultiLine = 0x0004, kEsReadOnly = 0x0800;
constexpr DWORD kBsTypeMask = 0x000F, kBsAutoCheckBox = 0x0003;
constexpr DWORD kLbsSort = 0x0002;
constexpr DWORD kLvsTypeMask = 0x0003, kLvsReport = 0x0001, kLvsOwnerDrawFixed = 0x0400;
constexpr WORD kMfGrayed = 0x0001, kMfPopup = 0x0010, kMfSeparator = 0x0800;
// Dialog results, which menu bars also send as commands.
constexpr int kIdOk = 1, kIdCancel = 2;
constexpr WORD kAtomButton = 0x80, kAtomEdit = 0x81, kAtomStatic = 0x82, kAtomListBox = 0x83;

// The dialog area of a full-screen dialog: the screen (240 x 320 pixels) less
// the caption and soft-key bars leaves 240 x 274 pixels, which the 8-point
// dialog font (a 13-pixel cell, about 6 pixels a character) makes 160 x 168
// dialog units. Dialog units scale with the font, so this holds at any DPI.
constexpr int kDialogWidth = 160;
constexpr int kDialogHeight = 168;

// The ids resource.h defines, by the prefix of their names.
std::map<std::string, int> HeaderIds(const std::string& prefix)
{
    std::ifstream in(NIMBREL_RESOURCE_HEADER);
    EXPECT_TRUE(in) << NIMBREL_RESOURCE_HEADER;
    const std::regex define(R"(^#define\s+([A-Z0-9_]+)\s+([0-9]+)\b)");
    std::map<std::string, int> ids;
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_search(line, match, define) && match[1].str().rfind(prefix, 0) == 0)
            ids[match[1].str()] = std::stoi(match[2].str());
    }
    return ids;
}

struct HeaderId {
    std::string name;
    int id = 0;
};

std::vector<HeaderId> HeaderIdList(const std::string& prefix)
{
    std::vector<HeaderId> list;
    for (const auto& [name, id] : HeaderIds(prefix))
        list.push_back({name, id});
    return list;
}

void PrintTo(const HeaderId& c, std::ostream* out)
{
    *out << c.name << " (" << c.id << ")";
}

class ResourceLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryExW(reinterpret_cast<LPCWSTR>(u"NimbrelRes.dll"), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr) << "NimbrelRes.dll not loaded, error " << GetLastError();
    }
    void TearDown() override
    {
        if (module_)
            FreeLibrary(module_);
    }

    // A resource's bytes, as the program reads a dialog template.
    std::vector<BYTE> Resource(HMODULE module, LPCWSTR type, int id)
    {
        const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
        if (!found)
            return {};
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        if (!bytes)
            return {};
        return {bytes, bytes + SizeofResource(module, found)};
    }

    // The stored text, read in place as the program reads it.
    std::u16string String(int id)
    {
        const WCHAR* stored = nullptr;
        const int length = LoadStringW(module_, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&stored), 0);
        if (length <= 0 || !stored)
            return {};
        EXPECT_EQ(stored[length], 0) << "string " << id << " is not zero-terminated";
        return std::u16string(reinterpret_cast<const char16_t*>(stored), static_cast<std::size_t>(length));
    }

    nimbrel::test::TempDevice device_;
    HMODULE module_ = nullptr;
};

// --- Strings ---------------------------------------------------------------

// The conversions of a wsprintf-style format, one letter each ("%%" is
// none); '*' for a width or precision that takes an argument of its own and
// '!' for a format that ends inside a conversion.
std::string Conversions(const std::u16string& format)
{
    std::string letters;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            ++i;
            continue;
        }
        ++i;
        while (i < format.size() && std::u16string_view(u"-+ #0123456789.*hlLI").find(format[i]) != std::u16string::npos) {
            if (format[i] == u'*')
                letters += '*';
            ++i;
        }
        letters += i < format.size() ? static_cast<char>(format[i]) : '!';
    }
    return letters;
}

// The texts the program formats, with the arguments it passes.
const std::map<int, std::string> kFormats = {
    {IDS_GROUP_MEMBERS, "d"},      {IDS_REPLY_COUNTDOWN, "d"},    {IDS_TIME_TODAY, "s"},
    {IDS_TIME_TOMORROW, "s"},      {IDS_TIME_WEEKDAY, "ss"},      {IDS_TIME_DATE, "ss"},
    {IDS_STAT_RANGE_VALUE, "ssd"}, {IDS_STAT_TOP_VALUE, "sd"},    {IDS_ERR_TOO_MANY, "d"},
    {IDS_ERR_TOO_CLOSE, "d"},      {IDS_STAT_COUNT, "d"},         {IDS_STAT_ONE_PERCENT, "dd"},
    {IDS_STAT_COUNT_PERCENT, "dd"}, {IDS_RESTORE_STOPPED, "dd"},  {IDS_RESTORE_INCOMPLETE, "d"},
};

// Texts that end up where the program keeps a bounded copy.
const std::map<int, std::size_t> kMaxLengths = {
    {IDS_DEFAULT_REPLY, 160},  // the reply setting and one text message
    {IDS_SAMPLE_GROUP1, 25},   // group names; a longer one would not load back
    {IDS_SAMPLE_GROUP2, 25},
    {IDS_SAMPLE_GROUP3, 25},
};

class EveryString : public ResourceLibrary, public ::testing::WithParamInterface<HeaderId> {};

TEST_P(EveryString, ExistsWithTheProgramsFormatArguments)
{
    const std::u16string text = String(GetParam().id);
    ASSERT_FALSE(text.empty()) << GetParam().name << " is missing or empty";
    const auto format = kFormats.find(GetParam().id);
    EXPECT_EQ(Conversions(text), format == kFormats.end() ? "" : format->second);
    const auto limit = kMaxLengths.find(GetParam().id);
    if (limit != kMaxLengths.end()) {
        EXPECT_LE(text.size(), limit->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Header, EveryString, ::testing::ValuesIn(HeaderIdList("IDS_")), nimbrel::test::NameOfCase());

TEST(FormatConversions, AreReadAsTheFormatterReadsThem)
{
    EXPECT_EQ(Conversions(u"%d texts (%d%%)"), "dd");
    EXPECT_EQ(Conversions(u"%s - %s (%d days)"), "ssd");
    EXPECT_EQ(Conversions(u"100%% sure"), "");
    EXPECT_EQ(Conversions(u"%-5ld and %.*s"), "d*s");
    EXPECT_EQ(Conversions(u"ends in %"), "!");
}

// --- Dialogs ---------------------------------------------------------------

// What a control is to the user. Focusable kinds must be tab stops (the
// direction keys move between them) and every control a visible child.
enum class Kind {
    Label,
    Edit,           // one line
    MultiLineEdit,  // a text message
    ReadOnlyText,   // focusable, multi-line, not editable
    CheckBox,       // toggles itself
    ListBox,        // unsorted: an entry's index is a setting
    UpDown,
    LabelList,      // report list view that draws its own item labels
    DatePicker,
    ProgressBar,
    Other,
};

const char* KindName(Kind kind)
{
    static const char* const names[] = {"Label",    "Edit",   "MultiLineEdit", "ReadOnlyText", "CheckBox", "ListBox",
                                        "UpDown",   "LabelList", "DatePicker", "ProgressBar", "Other"};
    return names[static_cast<int>(kind)];
}

bool ClassIs(const DialogItem& item, std::u16string_view name)
{
    return item.windowClass.id == 0 && std::equal(item.windowClass.name.begin(), item.windowClass.name.end(),
                                                   name.begin(), name.end(), [](char16_t a, char16_t b) {
                                                       return std::tolower(a) == std::tolower(b);
                                                   });
}

Kind KindOf(const DialogItem& item)
{
    if ((item.style & (kWsChild | kWsVisible)) != (kWsChild | kWsVisible))
        return Kind::Other;
    const bool tabStop = (item.style & kWsTabStop) != 0;
    const WORD atom = item.windowClass.name.empty() ? item.windowClass.id : 0;
    if (atom == kAtomStatic)
        return Kind::Label;
    if (atom == kAtomEdit && tabStop) {
        if (!(item.style & kEsMultiLine))
            return (item.style & kEsReadOnly) ? Kind::Other : Kind::Edit;
        return (item.style & kEsReadOnly) ? Kind::ReadOnlyText : Kind::MultiLineEdit;
    }
    if (atom == kAtomButton && tabStop && (item.style & kBsTypeMask) == kBsAutoCheckBox)
        return Kind::CheckBox;
    if (atom == kAtomListBox && tabStop && !(item.style & kLbsSort))
        return Kind::ListBox;
    if (ClassIs(item, u"msctls_updown32"))
        return Kind::UpDown;
    if (ClassIs(item, u"SysListView32") && tabStop && (item.style & kLvsTypeMask) == kLvsReport &&
        !(item.style & kLvsOwnerDrawFixed))
        return Kind::LabelList;
    if (ClassIs(item, u"SysDateTimePick32") && tabStop)
        return Kind::DatePicker;
    if (ClassIs(item, u"msctls_progress32"))
        return Kind::ProgressBar;
    return Kind::Other;
}

struct Control {
    int id;
    Kind kind;
    bool operator<(const Control& other) const { return id != other.id ? id < other.id : kind < other.kind; }
    bool operator==(const Control&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Control& c)
{
    return out << c.id << ":" << KindName(c.kind);
}

struct DialogCase {
    std::string name;
    int id;
    std::vector<Control> controls;  // none where the program creates the dialog's list itself
};

void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<DialogCase> kDialogs = {
    {"TextEntry", IDD_TEXT_ENTRY, {{IDC_LABEL1, Kind::Label}, {IDC_TEXT, Kind::Edit}}},
    {"Groups", IDD_GROUPS, {}},
    {"GroupEdit",
     IDD_GROUP_EDIT,
     {{IDC_LABEL1, Kind::Label}, {IDC_GROUP_NAME, Kind::Edit}, {IDC_LABEL2, Kind::Label}, {IDC_LIST, Kind::LabelList}}},
    {"MissedCalls",
     IDD_MISSEDCALLS,
     {{IDC_REPLY_ENABLE, Kind::CheckBox},
      {IDC_LABEL1, Kind::Label},
      {IDC_COUNTER, Kind::Label},
      {IDC_TEXT, Kind::MultiLineEdit}}},
    {"Reply",
     IDD_REPLY,
     {{IDC_LABEL2, Kind::Label}, {IDC_CALLER, Kind::Label}, {IDC_LABEL3, Kind::Label}, {IDC_COUNTDOWN, Kind::Label}}},
    {"ReplyOptions",
     IDD_REPLY_OPTIONS,
     {{IDC_LABEL1, Kind::Label},
      {IDC_MODE, Kind::ListBox},
      {IDC_MODE_SPIN, Kind::UpDown},
      {IDC_LABEL2, Kind::Label},
      {IDC_DELAY, Kind::ListBox},
      {IDC_DELAY_SPIN, Kind::UpDown}}},
    {"Settings",
     IDD_SETTINGS,
     {{IDC_AUTOEXIT, Kind::CheckBox}, {IDC_LABEL1, Kind::Label}, {IDC_NUMBER, Kind::Edit}}},
    {"Scheduled", IDD_SCHEDULED, {}},
    {"ScheduledEdit",
     IDD_SCHEDULED_EDIT,
     {{IDC_LABEL2, Kind::Label},
      {IDC_RECIPIENTS, Kind::ReadOnlyText},
      {IDC_SEND_TIME, Kind::DatePicker},
      {IDC_LABEL3, Kind::Label},
      {IDC_COUNTER, Kind::Label},
      {IDC_TEXT, Kind::MultiLineEdit}}},
    {"Statistics", IDD_STATISTICS, {}},
    {"DateRange",
     IDD_DATE_RANGE,
     {{IDC_LABEL1, Kind::Label},
      {IDC_RANGE_START, Kind::DatePicker},
      {IDC_LABEL2, Kind::Label},
      {IDC_RANGE_END, Kind::DatePicker}}},
    {"Backup", IDD_BACKUP, {}},
    {"BackupProgress",
     IDD_BACKUP_PROGRESS,
     {{IDC_LABEL1, Kind::Label}, {IDC_PROGRESS, Kind::ProgressBar}, {IDC_LABEL2, Kind::Label}}},
    {"BackupOptions",
     IDD_BACKUP_OPTIONS,
     {{IDC_LABEL1, Kind::Label},
      {IDC_INCLUDE_INBOX, Kind::CheckBox},
      {IDC_INCLUDE_SENT, Kind::CheckBox},
      {IDC_EXTRA_OPTION, Kind::CheckBox}}},
    {"StatisticsDetail", IDD_STATISTICS_DETAIL, {}},
};

bool Overlap(const DialogItem& a, const DialogItem& b)
{
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

class EveryDialog : public ResourceLibrary, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(EveryDialog, HoldsTheProgramsControlsOnTheScreen)
{
    const auto bytes = Resource(module_, RT_DIALOG, GetParam().id);
    ASSERT_FALSE(bytes.empty()) << "dialog " << GetParam().id << " is missing";
    const auto dialog = nimbrel::resources::ParseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog) << "dialog " << GetParam().id << " does not parse";

    EXPECT_EQ(dialog->style & (kWsPopup | kWsChild | kDsSetFont), kWsPopup | kDsSetFont);
    EXPECT_GT(dialog->pointSize, 0);
    EXPECT_FALSE(dialog->caption.empty()) << "the caption bar shows the dialog's title";

    std::vector<Control> controls;
    for (const auto& item : dialog->items)
        controls.push_back({item.id, KindOf(item)});
    std::sort(controls.begin(), controls.end());
    std::vector<Control> expected = GetParam().controls;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(controls, expected);

    for (std::size_t i = 0; i < dialog->items.size(); ++i) {
        const DialogItem& item = dialog->items[i];
        SCOPED_TRACE("control " + std::to_string(item.id));
        EXPECT_GE(item.x, 0);
        EXPECT_GE(item.y, 0);
        EXPECT_GT(item.cx, 0);
        EXPECT_GT(item.cy, 0);
        EXPECT_LE(item.x + item.cx, kDialogWidth);
        EXPECT_LE(item.y + item.cy, kDialogHeight);
        for (std::size_t j = 0; j < i; ++j) {
            // An up-down control sits on the right end of the list box
            // before it, its buddy.
            const bool buddy = j + 1 == i && KindOf(item) == Kind::UpDown;
            EXPECT_TRUE(buddy || !Overlap(item, dialog->items[j])) << "overlaps control " << dialog->items[j].id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Library, EveryDialog, ::testing::ValuesIn(kDialogs), nimbrel::test::NameOfCase());

// --- Menu bars --------------------------------------------------------------

// A soft key: a command sent when the key is pressed, or (command 0) a popup
// menu with these commands, separators left out.
struct SoftKey {
    int command = 0;
    std::vector<int> popup;
};

SoftKey Key(int command)
{
    return {command, {}};
}

SoftKey Menu(std::vector<int> commands)
{
    return {0, std::move(commands)};
}

struct MenuCase {
    std::string name;
    int id;
    SoftKey left;
    SoftKey right;
};

void PrintTo(const MenuCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<MenuCase> kMenuBars = {
    {"Main", IDR_MENUBAR_MAIN, Key(IDM_EXIT), Menu({IDM_SETTINGS, IDM_SUPPORT_MAIL, IDM_RECOMMEND, IDM_CHECK_UPDATE})},
    {"OkCancel", IDR_MENUBAR_OKCANCEL, Key(kIdOk), Key(kIdCancel)},
    {"Groups", IDR_MENUBAR_GROUPS, Key(kIdOk), Menu({IDM_NEW, IDM_EDIT, IDM_DELETE, kIdCancel})},
    {"GroupEdit", IDR_MENUBAR_GROUP_EDIT, Key(kIdOk), Menu({IDM_NEW, IDM_DELETE, IDM_DELETE_ALL, kIdCancel})},
    {"MissedCalls", IDR_MENUBAR_MISSEDCALLS, Key(kIdOk), Menu({IDM_OPTIONS, IDM_CLEAR_TEXT, kIdCancel})},
    {"Reply", IDR_MENUBAR_REPLY, Key(kIdOk), Key(kIdCancel)},
    {"Scheduled", IDR_MENUBAR_SCHEDULED, Key(IDM_NEW), Menu({IDM_DELETE, IDM_DELETE_ALL, kIdCancel})},
    {"ScheduledEdit", IDR_MENUBAR_SCHEDULED_EDIT, Key(kIdOk), Menu({IDM_NEW, IDM_DELETE_ALL, IDM_CLEAR_TEXT, kIdCancel})},
    {"Statistics",
     IDR_MENUBAR_STATISTICS,
     Key(kIdOk),
     Menu({IDM_FOLDER_INBOX, IDM_FOLDER_SENT, IDM_RANGE_THIS_MONTH, IDM_RANGE_THIS_YEAR, IDM_RANGE_LAST_MONTH,
           IDM_RANGE_LAST_180_DAYS, IDM_RANGE_CHOOSE, kIdCancel})},
    {"List", IDR_MENUBAR_LIST, Key(kIdOk), Key(kIdCancel)},
    {"Progress", IDR_MENUBAR_PROGRESS, Key(kIdOk), Key(kIdCancel)},
    {"BackupOptions", IDR_MENUBAR_BACKUP_OPTIONS, Key(kIdOk), Key(kIdCancel)},
};

// A label must say what the key does; only a disabled key may stay blank.
void ExpectSoftKey(const MenuItem& item, const SoftKey& expected)
{
    EXPECT_TRUE(!item.text.empty() || (item.flags & kMfGrayed)) << "a soft key without a label";
    if (expected.command != 0) {
        EXPECT_FALSE(item.flags & kMfPopup);
        EXPECT_EQ(item.id, expected.command);
        return;
    }
    ASSERT_TRUE(item.flags & kMfPopup) << "expected a popup menu";
    std::vector<int> commands;
    for (const MenuItem& child : item.children) {
        if (child.flags & kMfSeparator)
            continue;
        EXPECT_FALSE(child.flags & kMfPopup) << "a popup inside the soft-key menu";
        EXPECT_FALSE(child.text.empty()) << "command " << child.id << " has no text";
        commands.push_back(child.id);
    }
    EXPECT_EQ(commands, expected.popup);
}

class EveryMenuBar : public ResourceLibrary, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(EveryMenuBar, PutsTheCommandsOnTheTwoSoftKeys)
{
    const auto bytes = Resource(module_, RT_MENU, GetParam().id);
    ASSERT_FALSE(bytes.empty()) << "menu bar " << GetParam().id << " is missing";
    const auto menu = nimbrel::resources::ParseMenuTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(menu) << "menu bar " << GetParam().id << " does not parse";
    ASSERT_EQ(menu->size(), 2u) << "a menu bar has one item per soft key";
    {
        SCOPED_TRACE("left soft key");
        ExpectSoftKey((*menu)[0], GetParam().left);
    }
    {
        SCOPED_TRACE("right soft key");
        ExpectSoftKey((*menu)[1], GetParam().right);
    }
}

INSTANTIATE_TEST_SUITE_P(Library, EveryMenuBar, ::testing::ValuesIn(kMenuBars), nimbrel::test::NameOfCase());

// --- Accelerators -----------------------------------------------------------

TEST_F(ResourceLibrary, MainWindowKeysSendCommandsTheMainWindowHandles)
{
    const std::set<int> handled = {IDM_EXIT, IDM_SETTINGS, IDM_SUPPORT_MAIL, IDM_RECOMMEND, IDM_CHECK_UPDATE};
    const auto bytes = Resource(module_, RT_ACCELERATOR, IDR_ACCEL_MAIN);
    ASSERT_FALSE(bytes.empty());
    const auto table = nimbrel::resources::ParseAcceleratorTable(bytes.data(), bytes.size());
    ASSERT_TRUE(table);
    ASSERT_FALSE(table->empty());
    std::set<std::pair<int, int>> keys;
    for (const auto& accelerator : *table) {
        EXPECT_TRUE(handled.count(accelerator.cmd)) << "command " << accelerator.cmd;
        EXPECT_TRUE(keys.insert({accelerator.virt & ~0x80, accelerator.key}).second) << "key " << accelerator.key << " twice";
    }
}

// --- Icons -----------------------------------------------------------------

class EveryIcon : public ResourceLibrary, public ::testing::WithParamInterface<HeaderId> {};

// Lists load small (16) or large (32) icons at 96 DPI and twice that at 192.
TEST_P(EveryIcon, HasTheListIconSizes)
{
    // The program icon is the executable's own (this test carries it as the
    // program will); the others are in the library.
    const HMODULE module = GetParam().id == IDI_NIMBREL ? GetModuleHandleW(nullptr) : module_;
    const auto group = Resource(module, RT_GROUP_ICON, GetParam().id);
    ASSERT_FALSE(group.empty()) << GetParam().name << " is missing";
    const auto entries = nimbrel::resources::ParseIconGroup(group);
    ASSERT_TRUE(entries);
    std::set<int> sizes;
    for (const auto& entry : *entries) {
        SCOPED_TRACE("image " + std::to_string(entry.imageId));
        EXPECT_EQ(entry.width, entry.height);
        const auto pixels = nimbrel::resources::DecodeIconImage(Resource(module, RT_ICON, entry.imageId));
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->width, entry.width);
        sizes.insert(entry.width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 64}));
}

INSTANTIATE_TEST_SUITE_P(Header, EveryIcon, ::testing::ValuesIn(HeaderIdList("IDI_")), nimbrel::test::NameOfCase());

// --- The header and the cases ----------------------------------------------

// A dialog or menu bar added to resource.h needs its case above (and the
// program's controls or commands in it); a case needs its id in the header.
TEST(ResourceHeader, EveryDialogAndMenuBarHasItsCase)
{
    std::set<int> dialogs, menuBars, headerDialogs, headerMenuBars;
    for (const auto& c : kDialogs)
        dialogs.insert(c.id);
    for (const auto& c : kMenuBars)
        menuBars.insert(c.id);
    for (const auto& [name, id] : HeaderIds("IDD_"))
        headerDialogs.insert(id);
    for (const auto& [name, id] : HeaderIds("IDR_MENUBAR_"))
        headerMenuBars.insert(id);
    EXPECT_EQ(dialogs, headerDialogs);
    EXPECT_EQ(menuBars, headerMenuBars);
}

}  // namespace
