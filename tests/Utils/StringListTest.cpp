// FillListFromStringTable: a range of string ids of a module as list box
// entries, then the selection.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "UtilsTesting.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// The requested selection and the expected one are separate fields because -1 asks for none, which
// the list box reports as LB_ERR.
struct FillCase {
    std::string name;
    UINT first;
    UINT last;
    int select;
    std::vector<std::u16string> entries;
    int selected;  // LB_ERR for none
};

class FillListTest : public testing::TestWithParam<FillCase> {
protected:
    void SetUp() override
    {
        parent_ = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274, nullptr, nullptr,
            nullptr, nullptr);
        list_ = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE, 8, 8, 200, 60, parent_, nullptr, nullptr,
            nullptr);
        ASSERT_NE(list_, nullptr);
    }
    // Destroying the parent destroys the list box with it.
    void TearDown() override { DestroyWindow(parent_); }

    // Reads the list back through messages. LB_GETTEXTLEN leaves out the terminator while
    // LB_GETTEXT writes one; it lands on the string's own terminator, just past its last
    // character.
    std::vector<std::u16string> Entries() const
    {
        std::vector<std::u16string> entries;
        const auto count = SendMessageW(list_, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::u16string text(SendMessageW(list_, LB_GETTEXTLEN, i, 0), u'\0');
            SendMessageW(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            entries.push_back(text);
        }
        return entries;
    }

    TempDevice device_;
    HWND parent_ = nullptr;
    HWND list_ = nullptr;
};

TEST_P(FillListTest, AddsEachStringInOrderAndSelects)
{
    const auto& c = GetParam();
    // The strings come from the test program's own resources, so the ids in the cases must match
    // its string table.
    Utils().FillListFromStringTable(list_, GetModuleHandleW(nullptr), c.first, c.last, c.select);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(SendMessageW(list_, LB_GETCURSEL, 0, 0), c.selected);
}

// Both ends of a range are included: 900 to 902 gives three entries. In 902 to 904 the id 903 has
// no string, yet 904 still sits at index 2, which is what the selection relies on. The last case
// ends at UINT_MAX, where an unsigned id wraps to 0 when incremented; a loop testing only "id <=
// last" would never end.
INSTANTIATE_TEST_SUITE_P(Ranges, FillListTest,
    testing::Values(
        FillCase{"three selecting the second", 900, 902, 1,
            {u"Right away", u"After 5 seconds", u"After 10 seconds"}, 1},
        FillCase{"select -1 leaves no selection", 900, 902, -1,
            {u"Right away", u"After 5 seconds", u"After 10 seconds"}, LB_ERR},
        FillCase{"one", 901, 901, 0, {u"After 5 seconds"}, 0},
        FillCase{"first above last adds nothing", 902, 900, -1, {}, LB_ERR},
        // Every id keeps its own entry, so the indexes stay those of the ids.
        FillCase{"a missing string keeps its place", 902, 904, 2, {u"After 10 seconds", u"", u"After 30 seconds"}, 2},
        FillCase{"the top of the id range", UINT_MAX - 1, UINT_MAX, -1, {u"", u""}, LB_ERR}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
