#include "controls/DialogTemplate.h"

namespace nimbrel::controls {

DialogTemplate::DialogTemplate(DWORD style, const std::u16string& caption)
{
    Dword(style);
    Dword(0);  // extended style
    Word(0);   // items, counted as they are added
    Word(0);   // x
    Word(0);   // y
    Word(0);   // width
    Word(0);   // height
    Word(0);   // no menu
    Word(0);   // the platform's dialog class
    Text(caption);
}

void DialogTemplate::Dword(DWORD value)
{
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
}

void DialogTemplate::Text(const std::u16string& text)
{
    for (char16_t c : text)
        Word(c);
    Word(0);
}

void DialogTemplate::BeginItem(DWORD style, WORD id)
{
    if (words_.size() % 2)
        Word(0);  // an item starts at a DWORD boundary
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (int i = 0; i < 4; ++i)
        Word(0);  // x, y, width, height
    Word(id);
    ++words_[4];
}

void DialogTemplate::EndItem(const std::u16string& text)
{
    Text(text);
    Word(0);  // no creation data
}

DialogTemplate& DialogTemplate::Add(WORD atom, WORD id, DWORD style, const std::u16string& text)
{
    BeginItem(style, id);
    Word(0xFFFF);
    Word(atom);
    EndItem(text);
    return *this;
}

DialogTemplate& DialogTemplate::Add(const std::u16string& className, WORD id, DWORD style, const std::u16string& text)
{
    BeginItem(style, id);
    Text(className);
    EndItem(text);
    return *this;
}

}  // namespace nimbrel::controls
