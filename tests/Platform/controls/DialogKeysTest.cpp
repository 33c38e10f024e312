// The controls driven with the phone's keys in a dialog made from a
// template, as a person uses them: typing with a limit, Back deleting, a
// check box toggled with Action, a spinner stepped with Left and Right, and
// coloured texts; at 96 and 192 DPI.
#include <gtest/gtest.h>

#include <string>

#include "windows.h"

#include "ControlsTestIds.h"
#include "GalleryDialog.h"
#include "Screenshots.h"
#include "controls/ControlState.h"
#include "support/TempDevice.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

std::u16string ItemText(HWND dialog, int id)
{
    WCHAR text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

class DialogKeys : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { UseScreenOf(GetParam()); }

    std::string Shot(const std::string& what) const { return "controls-" + what + "-" + std::to_string(GetParam()); }

    TempDevice device_;
};

TEST_P(DialogKeys, DriveEachControl)
{
    GalleryDialog gallery;
    std::u16string typed, afterBack, checkedText;
    LRESULT checked = -1;
    std::vector<LRESULT> spins;
    int callerPixels = 0, countdownPixels = 0;
    std::vector<gdi::DrawnText> callerTexts, countdownTexts;
    controls::ControlDescription spinner;

    const INT_PTR result = gallery.Run({
        [](HWND) { user::InjectText(u"Hello!"); },
        [&](HWND dialog) {
            typed = ItemText(dialog, IDC_NAME);
            KeepScreenshot(Shot("edit"));
            user::PressKey(VK_TBACK);  // handed to the field as the shell does
        },
        [](HWND) { user::PressKey(VK_BACK); },
        [&](HWND dialog) {
            afterBack = ItemText(dialog, IDC_NAME);
            user::PressKey(VK_DOWN);
        },
        [](HWND) { user::PressKey(VK_TACTION); },
        [&](HWND dialog) {
            checked = SendDlgItemMessageW(dialog, IDC_CHECK, BM_GETCHECK, 0, 0);
            KeepScreenshot(Shot("checkbox"));
            user::PressKey(VK_DOWN);
        },
        [](HWND) { user::PressKey(VK_RIGHT); },
        [&](HWND dialog) {
            spins.push_back(SendDlgItemMessageW(dialog, IDC_DELAY, LB_GETCURSEL, 0, 0));
            user::PressKey(VK_RIGHT);
        },
        [&](HWND dialog) {
            spins.push_back(SendDlgItemMessageW(dialog, IDC_DELAY, LB_GETCURSEL, 0, 0));
            user::PressKey(VK_RIGHT);  // wraps around to the first entry
        },
        [&](HWND dialog) {
            spins.push_back(SendDlgItemMessageW(dialog, IDC_DELAY, LB_GETCURSEL, 0, 0));
            user::PressKey(VK_LEFT);
        },
        [&](HWND dialog) {
            spins.push_back(SendDlgItemMessageW(dialog, IDC_DELAY, LB_GETCURSEL, 0, 0));
            controls::DescribeControl(GetDlgItem(dialog, IDC_DELAY), spinner);
            KeepScreenshot(Shot("spinner"));
            callerPixels = PixelsNear(GetDlgItem(dialog, IDC_CALLER), GalleryDialog::kCallerColor);
            countdownPixels = PixelsNear(GetDlgItem(dialog, IDC_COUNTDOWN), GalleryDialog::kCountdownColor);
            callerTexts = user::DrawnTexts(GetDlgItem(dialog, IDC_CALLER));
            countdownTexts = user::DrawnTexts(GetDlgItem(dialog, IDC_COUNTDOWN));
            user::PressKey(VK_TBACK);  // Back outside an edit field: nothing to delete, and the test ends it
        },
        [](HWND dialog) { EndDialog(dialog, IDOK); },
    });
    EXPECT_EQ(result, IDOK);

    // Typing stops at the field's limit of 5; Back from the shell and the
    // Back key each delete the character before the caret.
    EXPECT_EQ(typed, u"Hello");
    EXPECT_EQ(afterBack, u"Hel");
    EXPECT_EQ(gallery.Count(IDC_NAME, EN_CHANGE), 5 + 2);
    // Action toggles the check box, which tells the dialog.
    EXPECT_EQ(checked, BST_CHECKED);
    EXPECT_EQ(gallery.Count(IDC_CHECK, BN_CLICKED), 1);
    // Right and Left step the spinner's entries, wrapping at the end.
    EXPECT_EQ(spins, (std::vector<LRESULT>{2, 3, 0, 3}));
    EXPECT_EQ(spinner.kind, "spinner");
    EXPECT_EQ(spinner.focused, std::optional<bool>(true));
    ASSERT_EQ(spinner.items.size(), 4u);
    EXPECT_TRUE(spinner.items[3].selected);
    // The texts show in the colours the dialog chose, whether it answered
    // with a brush or only with "handled".
    ASSERT_EQ(callerTexts.size(), 1u);
    EXPECT_EQ(callerTexts[0].color, GalleryDialog::kCallerColor);
    ASSERT_EQ(countdownTexts.size(), 1u);
    EXPECT_EQ(countdownTexts[0].color, GalleryDialog::kCountdownColor);
    EXPECT_GT(callerPixels, 0);
    EXPECT_GT(countdownPixels, 0);
}

INSTANTIATE_TEST_SUITE_P(Dpi, DialogKeys, ::testing::Values(96, 192),
    [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param) + "Dpi"; });

}  // namespace
}  // namespace nimbrel::test
