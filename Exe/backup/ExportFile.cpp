/*
 * Writes messages as quoted, tab-separated UTF-16 text. Create opens the file and puts in the
 * header line, WriteLine then adds one line per message, and both go through Write, which needs
 * the open handle in file_. The local helpers turn absent values into text, so a message with
 * missing parts still gives a line with all its fields.
 */
#include "backup/ExportFile.h"

#include "app/DateTime.h"
#include "app/ResourceString.h"
#include "app/UtilityLibrary.h"
#include "oleauto.h"
#include "resources/resource.h"

namespace {

std::u16string WithoutQuotes(LPCWSTR text)
{
    std::u16string kept;
    for (const WCHAR* c = text; c && *c; ++c) {
        if (*c != u'"')
            kept.push_back(*c);
    }
    return kept;
}

std::u16string AsIs(LPCWSTR text)
{
    return text ? std::u16string(text) : std::u16string();
}

// A missing or unusable time gives the fixed text instead of an error, so one bad date does not
// end the export.
std::u16string DateText(const SYSTEMTIME* time)
{
    const std::u16string invalid = u"Invalid DateTime";
    if (!time)
        return invalid;
    const DateTime date(*time);
    if (!date.IsValid())
        return invalid;
    BSTR text = nullptr;
    if (FAILED(VarBstrFromDate(date.Value(), LOCALE_USER_DEFAULT, 0, &text)) || !text)
        return invalid;
    // The BSTR belongs to this function: it is copied by its stored length, then freed.
    std::u16string copy(text, SysStringLen(text));
    SysFreeString(text);
    return copy;
}

std::u16string FolderName(SmsFolder folder)
{
    return AsIs(ResourceString(folder == SmsFolder::Inbox ? IDS_FOLDER_INBOX : IDS_FOLDER_SENT));
}

}  // namespace

ExportFile::~ExportFile()
{
    Close();
}

HRESULT ExportFile::Create(LPCWSTR path)
{
    Close();
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!path || !*path || FAILED(CreateUnicodeFile(path, &file)) || file == INVALID_HANDLE_VALUE)
        return E_FAIL;
    file_ = file;
    return Write(AsIs(ResourceString(IDS_EXPORT_HEADER)));
}

std::u16string ExportFile::LineOf(const MessageRecord& record)
{
    // The order here is the column order of the file, so it has to agree with the header string.
    const std::u16string fields[] = {
        DateText(record.time),
        AsIs(record.recipientName),
        WithoutQuotes(record.recipientNumber),
        AsIs(record.senderName),
        WithoutQuotes(record.senderNumber),
        WithoutQuotes(record.text),
        FolderName(record.folder),
    };
    std::u16string line;
    for (const auto& field : fields) {
        line += u'"';
        line += field;
        line += u"\"\t";
    }
    line += u"\r\n";
    return line;
}

HRESULT ExportFile::WriteLine(const MessageRecord& record)
{
    return Write(LineOf(record));
}

HRESULT ExportFile::Write(const std::u16string& text)
{
    if (!IsOpen())
        return E_FAIL;
    if (text.empty())
        return S_OK;
    // WriteFile counts bytes: a line of 30 characters is 60 bytes, and a shorter write is a
    // failure.
    const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(WCHAR));
    DWORD written = 0;
    if (!WriteFile(file_, text.data(), bytes, &written, nullptr) || written != bytes)
        return E_FAIL;
    return S_OK;
}

void ExportFile::Close()
{
    if (file_ == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}
