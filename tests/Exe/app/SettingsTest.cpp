// Settings: defaults, what a load takes from the key and a save writes back,
// hidden runs, the one-time hints and the bold font.
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "MessageBoxAnswerer.h"
#include "app/AppGlobals.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace {

// Exercises Settings against the registry of a fresh device. Plant writes raw values under one
// HKEY_CURRENT_USER key, the test then loads, and usually saves, a Settings object, and Stored
// reads the raw type and bytes back for comparison. The flags in App and the resource library
// handle are shared by the whole process, so the fixture resets them around each test. The library
// has to be loaded before any string is looked up, and RunHidden has to be set before the load
// that should see it.
constexpr LPCWSTR SettingsKey = u"Software\\Dovrane\\Nimbrel";

// Equality covers the type as well as the bytes, so a REG_DWORD of 1 never compares equal to the
// REG_SZ text "1".
struct StoredValue {
    DWORD type;
    std::vector<BYTE> bytes;
    bool operator==(const StoredValue&) const = default;
};

// The buffer starts zero-filled and only the characters are copied in, so the extra element is
// already the terminator. "reply" gives 12 bytes with it and 10 without.
std::vector<BYTE> TextBytes(const std::u16string& text, bool terminated = true)
{
    std::vector<BYTE> bytes((text.size() + (terminated ? 1 : 0)) * sizeof(WCHAR), 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(WCHAR));
    return bytes;
}

StoredValue Text(const std::u16string& text)
{
    return {REG_SZ, TextBytes(text)};
}

StoredValue Number(DWORD value)
{
    std::vector<BYTE> bytes(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
    return {REG_DWORD, bytes};
}

// Creates the key if it is absent and otherwise adds to it, so several calls build up one stored
// state. The ASSERT ends only this helper: the calling test records the failure but runs on.
void Plant(LPCWSTR name, const StoredValue& value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    EXPECT_EQ(RegSetValueExW(key, name, 0, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size())), 0);
    RegCloseKey(key);
}

// Gives nullopt for a missing key, a missing value and a failed read alike, so tests can expect
// std::nullopt for "never written" whether or not a save created the key.
std::optional<StoredValue> Stored(LPCWSTR name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    StoredValue value{};
    DWORD size = 0;
    // With no data buffer this call only reports the type and the size in bytes. The second call
    // fetches the data into a buffer of that size.
    LONG result = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        value.bytes.resize(size);
        result = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
    }
    // Closed before the result is examined, so the failing path releases the key too.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// A string of the loaded resource library.
std::u16string LibraryString(UINT id)
{
    const WCHAR* text = nullptr;
    // A buffer length of 0 makes LoadStringW store a pointer to the resource's own characters in
    // text instead of copying them. That is why the address of the pointer is passed as the
    // buffer. The pointer stays null if the string is not found.
    LoadStringW(App.ResourceLibrary, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? text : u"<missing>";
}

// Keeps a text that was never set apart from an empty one: the first reads "<absent>", the second
// "".
std::u16string TextOf(const OwnedText& text)
{
    return text ? std::u16string(text.get()) : std::u16string(u"<absent>");
}

// The process-wide values a test may change, back to those of an
// interactive start.
void ResetRun()
{
    // Only forgets the handle and does not free the library, so a caller that owns it must free it
    // first, as TearDown does.
    App.ResourceLibrary = nullptr;
    App.ScheduledRunStart = false;
    App.RunHidden = false;
}

// Each test gets a fresh device, the program's NimbrelRes.dll as the resource
// library and an interactive run.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRun();
        App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(App.ResourceLibrary, nullptr);
        // Read through App.ResourceLibrary, hence after the load above. The expected text comes
        // from the resources, so rewording the string does not break the tests.
        defaultReply_ = LibraryString(IDS_DEFAULT_REPLY);
    }

    void TearDown() override
    {
        FreeLibrary(App.ResourceLibrary);
        ResetRun();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the device
    // exists for the whole life of the library handle.
    nimbrel::test::TempDevice device_;
    std::u16string defaultReply_;
};

// A missing key is not an error: the load still returns S_OK with the defaults in place. The save
// then has to write them out explicitly, including both hint flags as 0.
TEST_F(SettingsTest, FirstRunWithoutTheKeyTakesTheDefaultsAndSavesThem)
{
    Settings settings;
    ASSERT_EQ(settings.LoadSettings(), S_OK);
    EXPECT_EQ(settings.ARWarn, 10u);
    EXPECT_EQ(settings.ARMode, 1u);
    EXPECT_EQ(settings.AutoExit, FALSE);
    EXPECT_EQ(settings.AREnable, FALSE);
    EXPECT_EQ(settings.SampleGrp, FALSE);
    EXPECT_EQ(settings.MyNumber, nullptr);
    EXPECT_EQ(TextOf(settings.ARMsg), defaultReply_);
    EXPECT_EQ(TextOf(settings.AppTitle), LibraryString(IDS_APP_TITLE));

    ASSERT_EQ(settings.SaveSettings(), S_OK);
    EXPECT_EQ(Stored(u"ARWarn"), Number(10));
    EXPECT_EQ(Stored(u"ARMode"), Number(1));
    EXPECT_EQ(Stored(u"AutoExit"), Number(0));
    EXPECT_EQ(Stored(u"AREnable"), Number(0));
    EXPECT_EQ(Stored(u"SampleGrp"), Number(0));
    EXPECT_EQ(Stored(u"ARMsg"), Text(defaultReply_));
    EXPECT_EQ(Stored(u"OneTimeMsg_264"), Number(0));
    EXPECT_EQ(Stored(u"OneTimeMsg_317"), Number(0));
    // MyNumber has no default. It is null after the load, and the save leaves the value out
    // instead of storing an empty string.
    EXPECT_EQ(Stored(u"MyNumber"), std::nullopt);
}

// A value planted before the load, and what the save writes back for it
// (nothing given: the default reply text, string 265).
struct StoredValueCase {
    std::string name;
    std::u16string valueName;
    StoredValue planted;
    std::optional<StoredValue> written;
};

class StoredValueTest : public SettingsTest, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValueTest, IsReadAndWrittenBack)
{
    const auto& c = GetParam();
    Plant(c.valueName.c_str(), c.planted);
    Settings settings;
    ASSERT_EQ(settings.LoadSettings(), S_OK);
    ASSERT_EQ(settings.SaveSettings(), S_OK);
    // The default reply cannot stand in the case table, because the parameters are built before
    // SetUp has loaded the library. An empty written field therefore stands for it and is resolved
    // here.
    EXPECT_EQ(Stored(c.valueName.c_str()), c.written ? *c.written : Text(defaultReply_));
}

// Flags collapse to 0 or 1 (5 becomes 1), while ARMode and ARWarn keep their number. A value of
// the wrong type counts as absent: the binary ARWarn holds the same four bytes as Number(30), so
// only its type can lead to the default 10. For ARMsg, 160 characters is the last accepted length;
// a longer, unterminated or numeric one is replaced whole by the default, not cut.
INSTANTIATE_TEST_SUITE_P(Cases, StoredValueTest,
    ::testing::Values(StoredValueCase{"AutoExit 5 is a flag", u"AutoExit", Number(5), Number(1)},
        StoredValueCase{"AutoExit as a string is ignored", u"AutoExit", Text(u"1"), Number(0)},
        StoredValueCase{"AREnable 2 is a flag", u"AREnable", Number(2), Number(1)},
        StoredValueCase{"SampleGrp 9 is a flag", u"SampleGrp", Number(9), Number(1)},
        StoredValueCase{"ARMode 7 is kept", u"ARMode", Number(7), Number(7)},
        StoredValueCase{"ARWarn 30 is kept", u"ARWarn", Number(30), Number(30)},
        StoredValueCase{"ARWarn as binary is ignored", u"ARWarn", {REG_BINARY, {30, 0, 0, 0}}, Number(10)},
        StoredValueCase{"hint flag 3 is a flag", u"OneTimeMsg_317", Number(3), Number(1)},
        StoredValueCase{"ARMsg of 160 characters is kept", u"ARMsg", Text(std::u16string(160, u'r')),
            Text(std::u16string(160, u'r'))},
        StoredValueCase{"ARMsg of 161 characters is replaced", u"ARMsg", Text(std::u16string(161, u'r')),
            std::nullopt},
        StoredValueCase{"ARMsg without terminator is replaced", u"ARMsg", {REG_SZ, TextBytes(u"reply", false)},
            std::nullopt},
        StoredValueCase{"ARMsg as a number is replaced", u"ARMsg", Number(1), std::nullopt},
        StoredValueCase{"MyNumber is kept", u"MyNumber", Text(u"+49 30 1234"), Text(u"+49 30 1234")}),
    nimbrel::test::NameOfCase());

// Checks both sides of the limit: 256 characters load complete, 257 leave MyNumber null instead of
// a shortened number. The second Plant overwrites the first value, and a new Settings object
// ensures nothing is left over from the first load.
TEST_F(SettingsTest, MyNumberLongerThan256CharactersIsNotLoaded)
{
    Plant(u"MyNumber", Text(std::u16string(256, u'1')));
    Settings longest;
    ASSERT_EQ(longest.LoadSettings(), S_OK);
    EXPECT_EQ(TextOf(longest.MyNumber), std::u16string(256, u'1'));

    Plant(u"MyNumber", Text(std::u16string(257, u'1')));
    Settings tooLong;
    ASSERT_EQ(tooLong.LoadSettings(), S_OK);
    EXPECT_EQ(tooLong.MyNumber, nullptr);
}

// Every planted value differs from its default, so each check tells loaded from skipped. AutoExit
// and ARWarn still take effect in a hidden run; MyNumber, SampleGrp and the hint flag stay at
// their defaults.
TEST_F(SettingsTest, HiddenRunSkipsInterfaceValuesAndWritesNothing)
{
    Plant(u"MyNumber", Text(u"+4930123"));
    Plant(u"SampleGrp", Number(1));
    Plant(u"OneTimeMsg_264", Number(1));
    Plant(u"AutoExit", Number(1));
    Plant(u"ARWarn", Number(30));
    App.RunHidden = true;

    Settings settings;
    ASSERT_EQ(settings.LoadSettings(), S_OK);
    EXPECT_EQ(settings.MyNumber, nullptr);
    EXPECT_EQ(settings.SampleGrp, FALSE);
    EXPECT_EQ(settings.OneTimeHintShown[0], FALSE);
    EXPECT_EQ(settings.AutoExit, TRUE);
    EXPECT_EQ(settings.ARWarn, 30u);

    // Makes the object differ from the key, so a save that wrote anything would turn the stored 30
    // into 5. ARMode and ARMsg were never planted, so their absence shows that no defaults were
    // written either.
    settings.ARWarn = 5;
    ASSERT_EQ(settings.SaveSettings(), S_OK);
    EXPECT_EQ(Stored(u"MyNumber"), Text(u"+4930123"));
    EXPECT_EQ(Stored(u"ARWarn"), Number(30));
    EXPECT_EQ(Stored(u"ARMode"), std::nullopt);
    EXPECT_EQ(Stored(u"ARMsg"), std::nullopt);
}

TEST_F(SettingsTest, OneTimeHintIsShownOnceAcrossRuns)
{
    // Lives across both simulated runs, so Shown() collects the boxes of both in order: hint 264
    // from the first, 317 from the second.
    nimbrel::test::MessageBoxAnswerer answerer;
    {
        Settings settings;
        ASSERT_EQ(settings.LoadSettings(), S_OK);
        EXPECT_EQ(settings.ShowOneTimeHint(nullptr, 264), S_OK);
        EXPECT_EQ(settings.ShowOneTimeHint(nullptr, 264), E_FAIL);
        EXPECT_EQ(settings.ShowOneTimeHint(nullptr, 200), E_FAIL) << "not a hint";
        ASSERT_EQ(settings.SaveSettings(), S_OK);
    }
    EXPECT_EQ(Stored(u"OneTimeMsg_264"), Number(1));
    EXPECT_EQ(Stored(u"OneTimeMsg_317"), Number(0));

    // The first object is gone by now, so the refusal of 264 can only come from the flag stored in
    // the key. Hint 317 was saved as 0 and is therefore still due.
    Settings restarted;
    ASSERT_EQ(restarted.LoadSettings(), S_OK);
    EXPECT_EQ(restarted.ShowOneTimeHint(nullptr, 264), E_FAIL);
    EXPECT_EQ(restarted.ShowOneTimeHint(nullptr, 317), S_OK);

    const std::u16string title = LibraryString(IDS_APP_TITLE);
    ASSERT_EQ(answerer.Shown().size(), 2u) << "one box for each hint, none for the refused calls";
    EXPECT_EQ(answerer.Shown()[0].caption, title);
    EXPECT_EQ(answerer.Shown()[0].text, LibraryString(IDS_HINT_START));
    EXPECT_EQ(answerer.Shown()[1].caption, title);
    EXPECT_EQ(answerer.Shown()[1].text, LibraryString(IDS_HINT_STATISTICS));
}

TEST_F(SettingsTest, HiddenRunShowsNoHint)
{
    App.RunHidden = true;
    Settings settings;
    ASSERT_EQ(settings.LoadSettings(), S_OK);
    EXPECT_EQ(settings.ShowOneTimeHint(nullptr, 264), E_FAIL);
    // A refusal in a hidden run does not mark the hint as shown.
    EXPECT_EQ(settings.OneTimeHintShown[0], FALSE);
}

// Altering the caller's array to "+911" after the call must leave "+111" in the settings, which
// proves the copy. A null text is reported as E_OUTOFMEMORY, and the earlier text survives.
TEST_F(SettingsTest, TextsAreCopiesAndNullKeepsTheOldOne)
{
    Settings settings;
    WCHAR number[] = u"+111";
    ASSERT_EQ(settings.SetMyNumber(number), S_OK);
    number[1] = u'9';
    EXPECT_EQ(TextOf(settings.MyNumber), u"+111");
    EXPECT_EQ(settings.SetMyNumber(nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(TextOf(settings.MyNumber), u"+111");

    ASSERT_EQ(settings.SetReplyText(u"Later."), S_OK);
    EXPECT_EQ(settings.SetReplyText(nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(TextOf(settings.ARMsg), u"Later.");
}

struct BoldFontCase {
    std::string name;
    int dpi;
    // Negative, because a negative lfHeight gives the character height without internal leading.
    // Ten points are 10 * dpi / 72 pixels with the fraction dropped: 13.3 becomes -13 at 96 dpi
    // and 26.7 becomes -26 at 192.
    LONG height;
};

class BoldFontTest : public SettingsTest, public ::testing::WithParamInterface<BoldFontCase> {};

TEST_P(BoldFontTest, IsTenPointBoldSystemFont)
{
#if !__has_include("winuser.h")
    GTEST_SKIP() << "FIXME: the screen's device context comes with the platform's window functions";
#endif
    const auto& c = GetParam();
    // Set before the load, since the font has to be sized for this resolution by the time
    // LoadSettings returns.
    nimbrel::device::SetConfig("screen.dpi", std::to_string(c.dpi));
    Settings settings;
    ASSERT_EQ(settings.LoadSettings(), S_OK);
    ASSERT_NE(settings.BoldFont, nullptr);

    LOGFONTW bold{};
    LOGFONTW system{};
    ASSERT_NE(GetObjectW(settings.BoldFont.get(), sizeof(bold), &bold), 0);
    ASSERT_NE(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(system), &system), 0);
    EXPECT_EQ(bold.lfHeight, c.height);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_EQ(std::u16string(bold.lfFaceName), std::u16string(system.lfFaceName));
}

INSTANTIATE_TEST_SUITE_P(Cases, BoldFontTest,
    ::testing::Values(BoldFontCase{"96 dpi", 96, -13}, BoldFontCase{"192 dpi", 192, -26}),
    nimbrel::test::NameOfCase());

}  // namespace
