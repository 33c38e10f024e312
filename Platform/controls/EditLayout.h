// Where the text of an edit field goes on the screen: the lines of a
// multi-line field wrapped at words within the field's width, and the
// caret's place. Measured with the font selected in the given context.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

namespace nimbrel::controls {

struct EditLine {
    std::size_t start;  // first unit of the line in the text
    std::size_t end;    // one past its last shown unit (line breaks excluded)
};

class EditLayout {
public:
    // A single line (`multiLine` false) or the wrapped lines of `text`.
    void Build(HDC dc, const std::u16string& text, int width, bool multiLine);

    const std::vector<EditLine>& Lines() const { return lines_; }
    // The line that holds `position`.
    std::size_t LineOf(std::size_t position) const;
    // The x offset of `position` from the start of its line.
    int XOf(HDC dc, std::size_t position) const;
    // The position on `line` nearest to offset `x`.
    std::size_t PositionAt(HDC dc, std::size_t line, int x) const;

private:
    std::u16string text_;
    std::vector<EditLine> lines_;
};

// The width of a part of a text in the font selected in `dc`.
int TextWidth(HDC dc, const char16_t* text, std::size_t count);

}  // namespace nimbrel::controls
