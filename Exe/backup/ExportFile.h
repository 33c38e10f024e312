// The export file: UTF-16 little-endian text, the byte-order mark, the header
// line of the resource library (string 308, written as it is), then one line
// per message:
//
//   "date"<tab>"recipient name"<tab>"recipient number"<tab>"sender name"<tab>
//   "sender number"<tab>"text"<tab>"folder"<tab><CR><LF>
//
// The date is the local delivery time as the user locale's default date and
// time text; the folder the name of the Inbox (297) or of the Sent folder
// (298). Double quotes are removed from the numbers and the text so that they
// cannot end a field early; names keep them. An absent text gives an empty
// field.
#pragma once

#include <string>

#include "messaging/MessageRecord.h"
#include "windows.h"

class ExportFile {
public:
    ExportFile() = default;
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Creates (or replaces) the file with the byte-order mark and the header
    // line. E_FAIL when it cannot be created or written.
    HRESULT Create(LPCWSTR path);
    // Writes the message's line; E_FAIL when the file is not open or the
    // write fails.
    HRESULT WriteLine(const MessageRecord& record);
    // Closes the file; nothing when it is not open.
    void Close();

    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

    // The line of a message, as WriteLine writes it.
    static std::u16string LineOf(const MessageRecord& record);

private:
    HRESULT Write(const std::u16string& text);

    HANDLE file_ = INVALID_HANDLE_VALUE;
};
