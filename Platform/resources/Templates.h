// Parsed forms of the resource formats that the user area consumes: dialog
// templates (the DLGTEMPLATE layout that DialogBoxIndirectParamW receives),
// menu templates and accelerator tables. The resource compiler writes these
// formats; the parsers check every length against the bounds they are given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace nimbrel::resources {

// A name or a number, as resource names, class names and titles can be.
struct NameOrId {
    std::u16string name;  // used when id is 0
    WORD id = 0;
};

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    WORD id = 0;
    NameOrId windowClass;  // predefined classes by atom: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x84 scroll bar, 0x85 combo box
    NameOrId title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrId menu;
    NameOrId windowClass;
    std::u16string caption;
    WORD pointSize = 0;  // with DS_SETFONT
    std::u16string faceName;
    std::vector<DialogItem> items;
};

// Parses a DLGTEMPLATE (the standard, not the extended, layout) of at most
// `size` bytes; nothing when it is malformed or longer than `size`.
std::optional<DialogTemplate> ParseDialogTemplate(const void* data, std::size_t size);

struct MenuItem {
    WORD flags = 0;  // MF_POPUP, MF_GRAYED, MF_CHECKED, MF_SEPARATOR, ...
    WORD id = 0;     // command id (not for popups)
    std::u16string text;
    std::vector<MenuItem> children;  // for MF_POPUP
};

// Parses a standard MENU resource (MENUITEMTEMPLATEHEADER + items).
std::optional<std::vector<MenuItem>> ParseMenuTemplate(const void* data, std::size_t size);

struct Accelerator {
    BYTE virt = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key = 0;
    WORD cmd = 0;
};

// Parses an ACCELERATORS resource (ACCEL entries, the last with 0x80 in its flags).
std::optional<std::vector<Accelerator>> ParseAcceleratorTable(const void* data, std::size_t size);

// The bounds of the loaded resource that holds `p`: the number of bytes from
// p to the end of that resource, or nothing when p lies in no loaded resource.
std::optional<std::size_t> ResourceBytesFrom(const void* p);

// The number of the dialog resource of a loaded module whose data starts at
// p, so that a dialog made from a template the program found and loaded
// itself still knows its template's id; 0 for anything else.
WORD DialogIdAt(const void* p);

}  // namespace nimbrel::resources
