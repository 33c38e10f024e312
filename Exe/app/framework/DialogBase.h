// The base of every window and dialog object of the program: the object is
// bound to its platform window while the window is created (the creation
// parameter of the main window, the initialisation parameter of a modal
// dialog), and the two procedures below route the window's messages to it.
#pragma once

#include "windows.h"

class DialogBase {
public:
    DialogBase() = default;
    virtual ~DialogBase();
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Handles one message of the bound window. `handled` says whether the
    // result counts; a message left unhandled gets the platform's default
    // processing. The base handles nothing and returns 0.
    //
    // A derived class calls the base version first and keeps the handled
    // value it produced, then sets handled to true; for every message it does
    // not act on it puts the base's value back.
    virtual LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    // The bound window; null until WM_CREATE or WM_INITDIALOG binds it. It
    // stays set after WM_DESTROY.
    HWND Window = nullptr;
};

// The window procedure of window classes whose windows carry a DialogBase:
// WM_CREATE binds the creation parameter to the window (its user data), every
// message goes to the bound object's ProcessMessage, and what it leaves
// unhandled to DefWindowProcW. A window without an object gets 1.
LRESULT CALLBACK WindowProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog procedure of every modal dialog run: WM_INITDIALOG binds the
// initialisation parameter to the dialog, every message goes to the bound
// object's ProcessMessage, and the handled value is the procedure's result
// (the dialog manager's rules for what a dialog procedure returns).
// A dialog without an object gets FALSE.
INT_PTR CALLBACK DialogProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
