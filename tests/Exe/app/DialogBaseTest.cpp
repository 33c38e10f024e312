// The two procedures that bind window objects to their windows and route the
// messages to them.
#include "app/framework/DialogBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "support/TempDevice.h"

namespace {

// A window object is handed over as the creation parameter; at WM_CREATE or WM_INITDIALOG the
// thunk stores it in GWL_USERDATA and sets its Window, and later messages find the object through
// that user data. The tests reach WindowProcThunk through a registered class, and DialogProcThunk
// through a modal dialog or by direct calls. RecordingWindow notes what arrives and the state it
// finds at binding, which shows that the binding comes before the dispatch.
constexpr UINT AnsweredMessage = WM_USER + 7;
constexpr LRESULT Answer = 42;

// Answers AnsweredMessage and leaves everything else to the default; records
// what it saw.
class RecordingWindow : public DialogBase {
public:
    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        // The base runs first and its verdict is kept, because the flag is then set for this
        // class's own answers; messages not answered here get the base's flag and result back at
        // the end.
        const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
        const bool baseHandled = handled;
        handled = true;
        seen.push_back(message);
        // Copied while the binding message is being handled, since a check after creation could
        // not tell whether the binding came before or after the dispatch.
        if (message == WM_CREATE || message == WM_INITDIALOG) {
            windowAtBinding = Window;
            userDataAtBinding = GetWindowLongPtrW(window, GWL_USERDATA);
        }
        // Ending the dialog during its own initialisation makes DialogBoxParamW return this value
        // without any input; 0 leaves the dialog open.
        if (message == WM_INITDIALOG && endDialogWith)
            EndDialog(window, endDialogWith);
        if (message == AnsweredMessage)
            return Answer;
        handled = baseHandled;
        return unhandled;
    }

    std::vector<UINT> seen;
    HWND windowAtBinding = nullptr;
    LONG_PTR userDataAtBinding = 0;
    INT_PTR endDialogWith = 0;

    bool Saw(UINT message) const
    {
        for (UINT each : seen) {
            if (each == message)
                return true;
        }
        return false;
    }
};

constexpr LPCWSTR ThunkClass = u"DialogBaseTestWindow";

class DialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WindowProcThunk;
        windowClass.lpszClassName = ThunkClass;
        ASSERT_TRUE(RegisterClassW(&windowClass));
    }
    void TearDown() override
    {
        // Windows go first: UnregisterClassW fails while a window of the class exists, and the
        // next test's RegisterClassW would then fail too.
        for (HWND window : windows_)
            DestroyWindow(window);
        UnregisterClassW(ThunkClass, nullptr);
    }

    // The object travels as the last argument of CreateWindowExW; null makes a window with no
    // object bound to it.
    HWND Create(DialogBase* object)
    {
        const HWND window = CreateWindowExW(0, ThunkClass, u"before", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
            nullptr, object);
        windows_.push_back(window);
        return window;
    }

    std::u16string TextOf(HWND window)
    {
        WCHAR text[32] = {};
        GetWindowTextW(window, text, ARRAYSIZE(text));
        return text;
    }

    nimbrel::test::TempDevice device_;
    // Outlives the windows, which TearDown destroys.
    RecordingWindow object_;
    std::vector<HWND> windows_;
};

TEST_F(DialogBaseTest, WindowIsBoundAtCreateAndGetsTheObjectsAnswers)
{
    RecordingWindow& object = object_;
    const HWND window = Create(&object);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(object.Window, window);
    EXPECT_EQ(object.windowAtBinding, window) << "bound before WM_CREATE reaches the object";
    EXPECT_EQ(object.userDataAtBinding, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_FALSE(object.Saw(WM_NCCREATE)) << "nothing reaches the object before it is bound";

    EXPECT_EQ(SendMessageW(window, AnsweredMessage, 0, 0), Answer);
    // Left unhandled, the message gets the default processing.
    EXPECT_TRUE(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"after")));
    EXPECT_TRUE(object.Saw(WM_SETTEXT));
    EXPECT_EQ(TextOf(window), u"after");
}

TEST_F(DialogBaseTest, WindowWithoutObjectAnswersOneAndGetsNoDefault)
{
    const HWND window = Create(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageW(window, AnsweredMessage, 0, 0), 1);
    // The default would destroy the window.
    EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(DialogBaseTest, ModalDialogIsBoundAtInitDialog)
{
    const HMODULE resources = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    // A local object is enough here, as DialogBoxParamW returns only after the dialog is gone.
    RecordingWindow object;
    object.endDialogWith = 77;
    EXPECT_EQ(DialogBoxParamW(resources, MAKEINTRESOURCEW(IDD_TEXT_ENTRY), nullptr, DialogProcThunk,
                  reinterpret_cast<LPARAM>(&object)),
        77);
    // The object keeps the handle after the dialog has closed, so it is good for comparing only.
    EXPECT_NE(object.Window, nullptr);
    EXPECT_EQ(object.windowAtBinding, object.Window);
    EXPECT_EQ(object.userDataAtBinding, reinterpret_cast<LPARAM>(&object));
    FreeLibrary(resources);
}

// The dialog procedure's result is whether the object handled the message,
// never the object's own result.
TEST_F(DialogBaseTest, DialogProcedureAnswersWithTheHandledValue)
{
    RecordingWindow& object = object_;
    // Created without an object, so WindowProcThunk binds nothing and the binding checked below is
    // the work of DialogProcThunk alone.
    const HWND window = Create(nullptr);
    // FALSE means only that the object left the message unhandled; the binding has still taken
    // place.
    EXPECT_EQ(DialogProcThunk(window, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&object)), FALSE);
    EXPECT_EQ(object.Window, window);
    EXPECT_EQ(DialogProcThunk(window, AnsweredMessage, 0, 0), TRUE);
    EXPECT_EQ(DialogProcThunk(window, WM_USER + 8, 0, 0), FALSE);
    // With the user data cleared, the thunk has no object to ask and must answer FALSE even for
    // the message that got TRUE above.
    SetWindowLongPtrW(window, GWL_USERDATA, 0);
    EXPECT_EQ(DialogProcThunk(window, AnsweredMessage, 0, 0), FALSE) << "no object";
}

}  // namespace
