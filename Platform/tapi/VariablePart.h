// Fills the variable part of a telephony capability structure: the texts
// that follow the fixed part, each located by an offset and size field of
// the fixed part. Either every text fits within the caller's dwTotalSize and
// all are written, or none is and their fields stay 0; dwNeededSize always
// tells the size the whole structure needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace nimbrel::tapi {

class VariablePart {
public:
    // structure starts with dwTotalSize, dwNeededSize, dwUsedSize; its fixed
    // part (fixedSize bytes, at most dwTotalSize) is already filled.
    VariablePart(void* structure, DWORD fixedSize);

    // A text stored in UTF-16 with its terminator. An empty text is not
    // stored and leaves its fields 0.
    void AddText(std::u16string_view text, DWORD& sizeField, DWORD& offsetField);

    // Writes the texts when they fit and sets dwNeededSize and dwUsedSize.
    void Finish();

    // The bytes a text takes in a variable part: 0 for an empty text.
    static DWORD TextBytes(std::u16string_view text);

    // For a structure too small for its fixed part: sets dwNeededSize to
    // needed when the caller's dwTotalSize holds that field.
    static void ReportNeeded(void* structure, DWORD needed);

private:
    struct Pending {
        std::u16string text;
        DWORD* sizeField;
        DWORD* offsetField;
    };

    BYTE* base_;
    DWORD fixedSize_;
    std::vector<Pending> texts_;
};

}  // namespace nimbrel::tapi
