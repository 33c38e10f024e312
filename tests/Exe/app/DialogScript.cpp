#include "DialogScript.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/MenuBarTable.h"
#include "user/DialogInfo.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"

namespace nimbrel::test {

DialogScript::DialogScript(std::vector<DialogStep> steps) : steps_(std::move(steps))
{
    user::test::SetIdleHook([this] {
        const HWND front = GetForegroundWindow();
        if (!front || !IsWindowVisible(front))
            return;
        const WORD shown = user::DialogTemplateId(front);
        if (!Finished() && shown == steps_[next_].templateId) {
            // Counted first: the step may run a dialog of its own.
            const DialogStep& step = steps_[next_++];
            step.act(front);
            return;
        }
        // Everything runs on this thread: a dialog waiting here that the
        // script has no step for would wait for ever. It fails the test and
        // is cancelled, so that the test goes on to its end.
        if (!shown)
            return;
        ADD_FAILURE() << "dialog " << shown << " is waiting; the script expected "
                      << (Finished() ? 0 : steps_[next_].templateId);
        EndDialog(front, IDCANCEL);
    });
}

DialogScript::~DialogScript()
{
    user::test::SetIdleHook(nullptr);
}

void PressKeys(std::initializer_list<UINT> keys)
{
    for (const UINT key : keys)
        user::PressKey(key);
}

std::u16string TextOf(HWND window)
{
    WCHAR text[512] = {};
    GetWindowTextW(window, text, ARRAYSIZE(text));
    return text;
}

bool LeftSoftKeyEnabled(HWND topLevel)
{
    const auto bar = shell::MenuBarTable::Get().ActiveFor(topLevel);
    return bar && bar->keys[0].present && bar->keys[0].enabled;
}

}  // namespace nimbrel::test
