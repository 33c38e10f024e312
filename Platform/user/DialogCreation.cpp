/*
 * Turns a dialog template, from a resource or from memory, into a window with its controls. The
 * font is settled first, because its base units scale the positions and sizes. Then come the
 * dialog window with its DialogState, the controls in template order, WM_INITDIALOG, the focus
 * and, for a visible modeless dialog, the showing. WM_INITDIALOG runs the dialog's own code, which
 * may end or destroy the dialog, so its state is asked for again afterwards.
 */
#include "user/DialogCreation.h"

#include <memory>

#include "wingdi.h"

#include "user/DialogState.h"
#include "user/DialogUnits.h"
#include "user/Frame.h"
#include "user/MessageDelivery.h"
#include "user/Window.h"
#include "user/WindowClass.h"
#include "user/WindowLifetime.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

// Bytes in memory outside any resource are read up to this many.
constexpr std::size_t MaxTemplateInMemory = 64 * 1024;

LPCWSTR DialogClassName()
{
    // Registered once, on the first call; a class of that name that already exists is accepted as
    // it is.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefDlgProcW;
        windowClass.cbWndExtra = DLGWINDOWEXTRA;
        windowClass.lpszClassName = u"Dialog";
        return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return u"Dialog";
}

// An id wins over a name, and null means the template names no class. The pointer may lead into
// the given name, so that must outlive it.
LPCWSTR ClassOf(const resources::NameOrId& name)
{
    if (name.id)
        return MAKEINTATOM(name.id);
    return name.name.empty() ? nullptr : name.name.c_str();
}

bool ClassExists(LPCWSTR name)
{
    Lock lock(UserMutex());
    return ClassTable::Get().Find(name) != nullptr;
}

struct DialogFont {
    HFONT font = nullptr;
    bool owned = false;
};

DialogFont FontOf(const resources::DialogTemplate& dialogTemplate)
{
    // The stock font is the fallback, also when CreateFontW fails. It is not owned: only a font
    // made here is to be deleted.
    DialogFont result{static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), false};
    if (!(dialogTemplate.style & DS_SETFONT))
        return result;
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // give 9 * 96 / 72 = 12, so -12 is passed.
    const HFONT font = CreateFontW(-ScaleRounded(dialogTemplate.pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
        FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, dialogTemplate.faceName.c_str());
    if (font)
        result = DialogFont{font, true};
    return result;
}

// Where the dialog goes: relative to its owner's top-level window (the
// frame's client area without one), centred with DS_CENTER, as given with
// DS_ABSALIGN; a child dialog inside its parent.
POINT DialogOrigin(const resources::DialogTemplate& dialogTemplate, HWND owner, const SIZE& size)
{
    if (dialogTemplate.style & WS_CHILD)
        return POINT{0, 0};
    const RECT client = FrameClientArea();
    // A client area 240 wide and a dialog 200 wide give an offset of 20; the caller still adds the
    // template's own x and y.
    if (dialogTemplate.style & DS_CENTER)
        return POINT{client.left + (client.right - client.left - size.cx) / 2,
            client.top + (client.bottom - client.top - size.cy) / 2};
    if (dialogTemplate.style & DS_ABSALIGN)
        return POINT{0, 0};
    POINT origin{client.left, client.top};
    if (owner) {
        POINT ownerOrigin{0, 0};
        if (ClientToScreen(GetAncestor(owner, GA_ROOT), &ownerOrigin))
            origin = ownerOrigin;
    }
    return origin;
}

HWND FirstTabStop(HWND dialog)
{
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

}  // namespace

// A dialog that is gone counts as ended but leaves the result untouched, so a caller that reads it
// sets a default first.
bool DialogEnded(HWND dialog, INT_PTR* result)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(dialog);
    if (!window || !window->dialog)
        return true;
    if (result)
        *result = window->dialog->result;
    return window->dialog->ended;
}

HWND CreateDialogFromTemplate(const resources::DialogTemplate& dialogTemplate, const DialogRequest& request)
{
    const DialogFont font = FontOf(dialogTemplate);
    const SIZE base = BaseUnitsOf(font.font);
    // With base units of 6 by 13, a width of 50 becomes 50 * 6 / 4 = 75, and a height of 20
    // becomes 20 * 13 / 8 = 32.5, rounded to 33.
    auto toX = [&](short x) { return ScaleRounded(x, base.cx, 4); };
    auto toY = [&](short y) { return ScaleRounded(y, base.cy, 8); };
    const SIZE size{toX(dialogTemplate.cx), toY(dialogTemplate.cy)};
    POINT origin = DialogOrigin(dialogTemplate, request.owner, size);
    origin.x += toX(dialogTemplate.x);
    origin.y += toY(dialogTemplate.y);

    LPCWSTR className = ClassOf(dialogTemplate.windowClass);
    if (!className)
        className = DialogClassName();
    auto prepare = [&](Window& window) {
        auto state = std::make_unique<DialogState>();
        state->proc = request.proc;
        state->modal = request.modal;
        state->templateId = request.templateId;
        state->font = font.font;
        state->ownsFont = font.owned;
        state->baseUnits = base;
        window.dialog = std::move(state);
    };
    // Created without WS_VISIBLE even when the template has it, so the dialog does not appear
    // before its controls exist and WM_INITDIALOG has run.
    const HWND dialog = CreateWindowPrepared(dialogTemplate.exStyle, className, dialogTemplate.caption.c_str(),
        dialogTemplate.style & ~WS_VISIBLE, origin.x, origin.y, size.cx, size.cy, request.owner, nullptr,
        request.instance, reinterpret_cast<LPVOID>(request.param), prepare);
    if (!dialog) {
        if (font.owned)
            DeleteObject(font.font);
        return nullptr;
    }
    if (dialogTemplate.style & DS_SETFONT)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);

    for (const auto& item : dialogTemplate.items) {
        LPCWSTR itemClass = ClassOf(item.windowClass);
        if (!itemClass || !ClassExists(itemClass)) {
            // Destroyed first and the error set last, so that nothing the destruction does can
            // replace the error.
            DestroyWindow(dialog);
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        LPCWSTR title = item.title.id ? MAKEINTRESOURCEW(item.title.id) : item.title.name.c_str();
        LPVOID data = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
        // The item's id travels in the menu parameter, which holds the control id for a child
        // window. WS_EX_NOPARENTNOTIFY spares the dialog a WM_PARENTNOTIFY for each control.
        const HWND control = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, itemClass, title,
            item.style | WS_CHILD, toX(item.x), toY(item.y), toX(item.cx), toY(item.cy), dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), request.instance, data);
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);
    }

    const HWND first = FirstTabStop(dialog);
    const LRESULT setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), request.param);
    if (!IsWindow(dialog))
        return nullptr;
    if (setFocus && !DialogEnded(dialog, nullptr)) {
        // Looked up again, because WM_INITDIALOG may have hidden, disabled or added controls.
        if (const HWND control = FirstTabStop(dialog))
            SetFocus(control);
    }
    // A modal dialog stays hidden here; its runner shows it after checking that it has not ended
    // already.
    if ((dialogTemplate.style & WS_VISIBLE) && !request.modal && !DialogEnded(dialog, nullptr))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

std::optional<resources::DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR name)
{
    const HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    if (!resource)
        return std::nullopt;
    const HGLOBAL loaded = LoadResource(instance, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(instance, resource);
    // A missing block and an unreadable one end the same way, with ERROR_INVALID_DATA. When the
    // lookup itself fails, no error is set here.
    auto parsed = bytes ? resources::ParseDialogTemplate(bytes, size) : std::nullopt;
    if (!parsed)
        SetLastError(ERROR_INVALID_DATA);
    return parsed;
}

std::optional<resources::DialogTemplate> ReadDialogTemplate(LPCDLGTEMPLATEW bytes)
{
    if (!bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    const std::size_t bound = resources::ResourceBytesFrom(bytes).value_or(MaxTemplateInMemory);
    auto parsed = resources::ParseDialogTemplate(bytes, bound);
    if (!parsed)
        SetLastError(ERROR_INVALID_DATA);
    return parsed;
}

}  // namespace nimbrel::user
