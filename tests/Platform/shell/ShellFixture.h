// What the shell's window tests share: a fresh device, an owner window that
// logs its messages, menu bars from the test script, a field that takes the
// Back key as an edit field does, dialogs run from the test script, and
// steps run one by one whenever the thread goes idle (inside modal loops and
// pop-up menus too).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "aygshell.h"
#include "windows.h"

#include "ScriptedWindow.h"
#include "ShellTestIds.h"
#include "support/TempDevice.h"

namespace nimbrel::test {

// The field's text after the last Back key it took, and how many it took.
struct BackFieldRecord {
    std::u16string text;
    int deleted = 0;
};
BackFieldRecord& FieldRecord();

// A dialog's procedure as a function object, reached through the dialog's
// initialisation parameter.
using DialogHandler = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;
INT_PTR RunDialog(WORD templateId, HWND owner, DialogHandler& handler);

// Registers the test script's control classes ("BackField", "TestLabel").
void RegisterTestControls();

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window in front, logging its messages.
    HWND MakeOwner(ScriptStore::Handler handler = nullptr);
    // A menu bar from the test script (instance null) or another module.
    HWND MakeBar(HWND owner, UINT menuId, HINSTANCE instance = nullptr);
    // Makes the menu bar hand the Back key to its owner as WM_HOTKEY.
    static void OverrideBack(HWND bar);

    // Handles every message waiting, without going idle.
    static void Pump();
    // Pump, then compose the screen.
    static void Settle();

    // Each step runs when the thread is next idle, in order.
    void RunWhenIdle(std::vector<std::function<void()>> steps);

    // What the log holds of one message, in order.
    std::vector<LoggedMessage> Logged(UINT message) const;
    // The labels the soft-key bar shows on the screen.
    static std::vector<std::u16string> ScreenLabels();

    TempDevice device_;
    MessageLog log_;
    ScriptStore Script{&log_};

private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

}  // namespace nimbrel::test
