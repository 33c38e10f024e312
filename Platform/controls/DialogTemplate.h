// Dialog templates made in memory for the platform's own dialogs, in the
// layout DialogBoxIndirectParamW reads. Positions are left to the dialog,
// which lays its controls out for the screen when it starts.
#pragma once

#include <string>
#include <vector>

#include "winbase.h"
#include "winuser.h"

namespace nimbrel::controls {

class DialogTemplate {
public:
    DialogTemplate(DWORD style, const std::u16string& caption);

    // A control of a predefined class (0x80 button ... 0x83 list box), or
    // of a class named by its text.
    DialogTemplate& Add(WORD atom, WORD id, DWORD style, const std::u16string& text = u"");
    DialogTemplate& Add(const std::u16string& className, WORD id, DWORD style, const std::u16string& text = u"");

    LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

    static constexpr WORD kButtonAtom = 0x80;
    static constexpr WORD kEditAtom = 0x81;
    static constexpr WORD kStaticAtom = 0x82;
    static constexpr WORD kListBoxAtom = 0x83;

private:
    void BeginItem(DWORD style, WORD id);
    void EndItem(const std::u16string& text);
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value);
    void Text(const std::u16string& text);

    std::vector<WORD> words_;
};

}  // namespace nimbrel::controls
