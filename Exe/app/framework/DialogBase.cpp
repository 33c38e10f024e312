/*
 * Connects platform windows with the objects that handle their messages. WM_CREATE or
 * WM_INITDIALOG carries the object's pointer, which Bind stores in the window's user data; later
 * messages read it back from there and go to ProcessMessage. The object is not owned here, so it
 * must outlive its window's messages.
 */
#include "app/framework/DialogBase.h"

namespace {

// The object a window was bound to, or null.
DialogBase* BoundObject(HWND window)
{
    return reinterpret_cast<DialogBase*>(GetWindowLongPtrW(window, GWL_USERDATA));
}

void Bind(HWND window, DialogBase* object)
{
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (object)
        object->Window = window;
}

}  // namespace

DialogBase::~DialogBase() = default;

LRESULT DialogBase::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    (void)window;
    (void)message;
    (void)wParam;
    (void)lParam;
    handled = false;
    return 0;
}

LRESULT CALLBACK WindowProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogBase* object = nullptr;
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        object = create ? static_cast<DialogBase*>(create->lpCreateParams) : nullptr;
        // Binding comes before the dispatch below, so the handler of WM_CREATE can already use
        // Window.
        Bind(window, object);
    } else {
        object = BoundObject(window);
    }
    // Messages such as WM_NCCREATE arrive before WM_CREATE has bound an object; the nonzero answer
    // lets the creation go on.
    if (!object)
        return 1;

    bool handled = false;
    const LRESULT result = object->ProcessMessage(window, message, wParam, lParam, handled);
    if (handled)
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CALLBACK DialogProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogBase* object = nullptr;
    if (message == WM_INITDIALOG) {
        object = reinterpret_cast<DialogBase*>(lParam);
        Bind(window, object);
    } else {
        object = BoundObject(window);
    }
    if (!object)
        return FALSE;

    bool handled = false;
    // The returned value is dropped, as this procedure reports only whether the message was
    // handled.
    object->ProcessMessage(window, message, wParam, lParam, handled);
    return handled ? TRUE : FALSE;
}
