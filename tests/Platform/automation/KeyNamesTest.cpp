/*
 * Feeds key names to automation::ParseKeyName and compares the virtual key and text it returns
 * with a table. Each row is one test, named by NameOfCase, and rows without a virtual key expect
 * the parse to fail.
 */
#include <gtest/gtest.h>

#include "automation/KeyNames.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

struct KeyNameCase {
    std::string name;
    std::string key;
    // 0 differs from nothing here: the name is valid but stands for text alone, with no key to
    // press.
    std::optional<UINT> virtualKey;  // nothing: unknown
    std::u16string text;
};

void PrintTo(const KeyNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyNameTest : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyNameTest, ParsesTheName)
{
    const auto& c = GetParam();
    const auto stroke = automation::ParseKeyName(c.key);
    // A refused name has no stroke to look into, so the test ends before the dereferences below.
    if (!c.virtualKey) {
        EXPECT_FALSE(stroke.has_value());
        return;
    }
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->virtualKey, *c.virtualKey);
    EXPECT_EQ(stroke->text, c.text);
}

// Only the first colon splits off the prefix, so "text:a:b Up" gives "a:b Up" whole. The bytes C3
// A9 are the UTF-8 form of U+00E9; C3 alone is a lead byte without its second byte and is refused.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNameTest,
    ::testing::Values(KeyNameCase{"Soft1", "Soft1", VK_F1, u""}, KeyNameCase{"Soft2", "Soft2", VK_F2, u""},
        KeyNameCase{"Back", "Back", VK_ESCAPE, u""}, KeyNameCase{"Action", "Action", VK_RETURN, u""},
        KeyNameCase{"Arrows", "Left", VK_LEFT, u""}, KeyNameCase{"Home", "Home", VK_LWIN, u""},
        KeyNameCase{"Talk", "Talk", VK_F3, u""}, KeyNameCase{"End", "End", VK_F4, u""},
        KeyNameCase{"LetterCaseIgnored", "dOWN", VK_DOWN, u""}, KeyNameCase{"Digit", "7", '7', u""},
        KeyNameCase{"Star", "*", VK_TSTAR, u""}, KeyNameCase{"Pound", "#", VK_TPOUND, u""},
        KeyNameCase{"Text", "text:Hi there", 0, u"Hi there"},
        KeyNameCase{"TextKeepsEverything", "text:a:b Up", 0, u"a:b Up"},
        KeyNameCase{"TextUnicode", "text:\xC3\xA9t\xC3\xA9", 0, u"\u00E9t\u00E9"},
        KeyNameCase{"TextBadUtf8", "text:\xC3", std::nullopt, u""},
        KeyNameCase{"TwoDigits", "12", std::nullopt, u""}, KeyNameCase{"Unknown", "Sideways", std::nullopt, u""},
        KeyNameCase{"Empty", "", std::nullopt, u""}, KeyNameCase{"PrefixOnly", "Soft", std::nullopt, u""}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
