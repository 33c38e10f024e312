#include "MessageBoxAnswerer.h"

#include "controls/DialogAccess.h"
#include "user/DialogInfo.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// The control of a box that shows its text.
constexpr int BoxTextId = 100;

std::u16string TextOf(HWND window)
{
    WCHAR text[512] = {};
    GetWindowTextW(window, text, ARRAYSIZE(text));
    return text;
}

// The message box in front, or null.
HWND FrontBox()
{
    const HWND front = GetForegroundWindow();
    if (!front || !IsWindowVisible(front) || user::DialogTemplateId(front) != controls::kMessageBoxTemplateId)
        return nullptr;
    return front;
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(UINT key, std::function<void(HWND)> whileShown)
{
    user::test::SetIdleHook([this, key, whileShown] {
        const HWND box = FrontBox();
        // A box is answered once; until it is gone it may come idle again.
        if (!box || box == answered_)
            return;
        answered_ = box;
        shown_.push_back({TextOf(box), TextOf(GetDlgItem(box, BoxTextId))});
        if (whileShown)
            whileShown(box);
        user::PressKey(key);
    });
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    user::test::SetIdleHook(nullptr);
}

}  // namespace nimbrel::test
