#include "messaging/SmsStore.h"

#include <utility>

#include "app/Settings.h"
#include "app/framework/WaitCursor.h"

namespace {

// The stores table's columns: a store's entry id and its display name.
const SizedSPropTagArray(2, StoreColumns) = {2, {PR_ENTRYID, PR_DISPLAY_NAME_W}};
// The store properties that give the folders' entry ids, in SmsFolder order.
const SizedSPropTagArray(3, FolderEntryIdTags) = {
    3, {PR_CE_IPM_INBOX_ENTRYID, PR_IPM_SENTMAIL_ENTRYID, PR_CE_IPM_DRAFTS_ENTRYID}};
// Newest delivery first.
const SizedSSortOrderSet(1, NewestFirst) = {1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};

// The columns of a walk, by position; the header columns come first in both.
enum Column : ULONG { DeliveryTime, SenderName, SenderNumber, EntryId, Subject, Flags };
const SizedSPropTagArray(4, HeaderColumns) = {
    4, {PR_MESSAGE_DELIVERY_TIME, PR_SENDER_NAME_W, PR_SENDER_EMAIL_ADDRESS_W, PR_ENTRYID}};
const SizedSPropTagArray(6, FullColumns) = {
    6, {PR_MESSAGE_DELIVERY_TIME, PR_SENDER_NAME_W, PR_SENDER_EMAIL_ADDRESS_W, PR_ENTRYID, PR_SUBJECT_W,
           PR_MESSAGE_FLAGS}};

// The account whose transport sends texts, and what its synchronisation does:
// send what was submitted and bring the folders up to date.
const WCHAR SmsAccount[] = u"SMS";
constexpr DWORD SyncSendAndUpdate = MCSF_SEND | MCSF_UPDATE_FOLDERS;

// The named property that marks a text to be sent as Unicode.
const WCHAR UnicodeMarkerName[] = u"SMS:Unicode";

// The API takes its constant arrays through non-const pointers and does not
// write them.
template <typename Sized>
LPSPropTagArray TagArray(const Sized& tags)
{
    return reinterpret_cast<LPSPropTagArray>(const_cast<Sized*>(&tags));
}
template <typename Sized>
LPSSortOrderSet SortOrder(const Sized& order)
{
    return reinterpret_cast<LPSSortOrderSet>(const_cast<Sized*>(&order));
}

// The row's value at a column when it holds that property, else null (a
// message without the property has an error value there).
const SPropValue* ColumnValue(const SRow& row, ULONG column, ULONG tag)
{
    if (column >= row.cValues || row.lpProps[column].ulPropTag != tag)
        return nullptr;
    return &row.lpProps[column];
}

LPCWSTR ColumnText(const SRow& row, ULONG column, ULONG tag)
{
    const SPropValue* value = ColumnValue(row, column, tag);
    return value ? value->Value.lpszW : nullptr;
}

bool IsSmsStoreRow(const SRow& row)
{
    if (row.cValues < 2)
        return false;
    const SPropValue& name = row.lpProps[1];
    if (name.ulPropTag != PR_DISPLAY_NAME_W || !name.Value.lpszW || wcscmp(name.Value.lpszW, SmsAccount) != 0)
        return false;
    return row.lpProps[0].ulPropTag == PR_ENTRYID;
}

LPENTRYID EntryIdOf(const SBinary& binary)
{
    return reinterpret_cast<LPENTRYID>(binary.lpb);
}

// SetProps with its problems turned into a result: a value the store did not
// take is a failure, not a success with a note attached.
HRESULT SetProperties(IMAPIProp* object, ULONG count, SPropValue* values)
{
    LPSPropProblemArray rawProblems = nullptr;
    const HRESULT result = object->SetProps(count, values, &rawProblems);
    const MapiBuffer<SPropProblemArray> problems(rawProblems);
    if (FAILED(result))
        return result;
    if (problems && problems->cProblem > 0)
        return FAILED(problems->aProblem[0].scode) ? problems->aProblem[0].scode : E_FAIL;
    return result;
}

ULONG MessageFlagsFor(SmsFolder folder, DWORD read)
{
    ULONG flags = 0;
    if (folder == SmsFolder::Sent)
        flags = MSGFLAG_FROMME;
    if (folder == SmsFolder::Drafts)
        flags = MSGFLAG_FROMME | MSGFLAG_UNSENT;
    return read ? flags | MSGFLAG_READ : flags;
}

SPropValue LongValue(ULONG tag, ULONG value)
{
    SPropValue property{};
    property.ulPropTag = tag;
    property.Value.ul = value;
    return property;
}

SPropValue TextValue(ULONG tag, LPCWSTR text)
{
    SPropValue property{};
    property.ulPropTag = tag;
    property.Value.lpszW = const_cast<LPWSTR>(text);
    return property;
}

SPropValue TimeValue(ULONG tag, FILETIME time)
{
    SPropValue property{};
    property.ulPropTag = tag;
    property.Value.ft = time;
    return property;
}

}  // namespace

SmsStore::SmsStore(const Settings& settings) : settings_(settings) {}

SmsStore::~SmsStore()
{
    Close();
}

HRESULT SmsStore::Open()
{
    HRESULT result = MAPIInitialize(nullptr);
    if (FAILED(result))
        return result;
    initialized_ = true;
    result = MAPILogonEx(0, nullptr, nullptr, 0, session_.Put());
    if (FAILED(result))
        return result;

    // Declared before the cursor so that the table is released after the
    // cursor is restored, and the found row is freed before both.
    InterfaceRef<IMAPITable> stores;
    const WaitCursor waitCursor;
    result = session_->GetMsgStoresTable(0, stores.Put());
    if (FAILED(result))
        return result;
    result = stores->SetColumns(TagArray(StoreColumns), 0);
    if (FAILED(result))
        return result;
    RowSet found;
    result = FindSmsStore(stores.Get(), found);
    if (FAILED(result))
        return result;
    const SBinary& entryId = found->aRow[0].lpProps[0].Value.bin;
    result = session_->OpenMsgStore(0, entryId.cb, EntryIdOf(entryId), nullptr, 0, store_.Put());
    if (FAILED(result))
        return result;
    return OpenFolders();
}

// Reads the stores table one row at a time; the first row named "SMS"
// (exactly, letter case included) that carries an entry id is the store.
HRESULT SmsStore::FindSmsStore(IMAPITable* stores, RowSet& found)
{
    while (true) {
        LPSRowSet rawRows = nullptr;
        const HRESULT result = stores->QueryRows(1, 0, &rawRows);
        RowSet rows(rawRows);
        if (FAILED(result))
            return result;
        if (!rows || rows->cRows == 0)
            return MAPI_E_NOT_FOUND;
        if (IsSmsStoreRow(rows->aRow[0])) {
            found = std::move(rows);
            return result;
        }
    }
}

HRESULT SmsStore::OpenFolders()
{
    ULONG count = 0;
    LPSPropValue rawIds = nullptr;
    HRESULT result = store_->GetProps(TagArray(FolderEntryIdTags), MAPI_UNICODE, &count, &rawIds);
    const MapiBuffer<SPropValue> ids(rawIds);
    if (FAILED(result))
        return result;
    if (!ids || count != SmsFolderCount)
        return MAPI_E_NOT_FOUND;
    for (DWORD kind = 0; kind < SmsFolderCount; ++kind) {
        const SPropValue& id = ids.get()[kind];
        // A folder the store does not have comes back as an error value, which
        // must not be taken for an entry id.
        if (id.ulPropTag != FolderEntryIdTags.aulPropTag[kind])
            return PROP_TYPE(id.ulPropTag) == PT_ERROR && FAILED(id.Value.err) ? id.Value.err : MAPI_E_NOT_FOUND;
        LPUNKNOWN folder = nullptr;
        result = store_->OpenEntry(id.Value.bin.cb, EntryIdOf(id.Value.bin), nullptr, 0, nullptr, &folder);
        if (FAILED(result))
            return result;
        folders_[kind] = InterfaceRef<IMAPIFolder>(static_cast<IMAPIFolder*>(folder));
    }
    return result;
}

void SmsStore::Close()
{
    if (session_)
        session_->Logoff(0, 0, 0);
    folders_[static_cast<DWORD>(SmsFolder::Drafts)].Release();
    folders_[static_cast<DWORD>(SmsFolder::Sent)].Release();
    folders_[static_cast<DWORD>(SmsFolder::Inbox)].Release();
    store_.Release();
    session_.Release();
    if (initialized_)
        MAPIUninitialize();
    initialized_ = false;
}

IMAPIFolder* SmsStore::GetFolder(SmsFolder kind) const
{
    const auto index = static_cast<DWORD>(kind);
    if (index >= SmsFolderCount)
        return nullptr;
    return folders_[index].Get();
}

HRESULT SmsStore::EnumerateFolder(SmsFolder kind, EnumerateCallback callback, bool headersOnly, bool deleteAfter,
    void* context)
{
    IMAPIFolder* folder = GetFolder(kind);
    if (!folder || !callback)
        return E_INVALIDARG;
    InterfaceRef<IMAPITable> table;
    HRESULT result = folder->GetContentsTable(0, table.Put());
    if (FAILED(result))
        return result;
    result = table->SortTable(SortOrder(NewestFirst), 0);
    if (FAILED(result))
        return result;
    result = table->SetColumns(headersOnly ? TagArray(HeaderColumns) : TagArray(FullColumns), 0);
    if (FAILED(result))
        return result;

    while (true) {
        LPSRowSet rawRows = nullptr;
        const HRESULT fetched = table->QueryRows(1, 0, &rawRows);
        const RowSet rows(rawRows);
        if (fetched != S_OK)
            return fetched;
        if (!rows || rows->cRows == 0)
            return S_OK;
        const SRow& row = rows->aRow[0];

        const SPropValue* entryId = ColumnValue(row, EntryId, PR_ENTRYID);
        if (!entryId)
            return MAPI_E_INVALID_ENTRYID;
        // A message without a delivery time (a draft) gets a zeroed time,
        // which no caller takes for a real date.
        SYSTEMTIME localTime{};
        if (const SPropValue* delivery = ColumnValue(row, DeliveryTime, PR_MESSAGE_DELIVERY_TIME)) {
            FILETIME local{};
            FileTimeToLocalFileTime(&delivery->Value.ft, &local);
            FileTimeToSystemTime(&local, &localTime);
        }
        OwnedText recipientName;
        OwnedText recipientNumber;
        result = ReadRecipient(entryId->Value.bin, recipientName, recipientNumber);
        if (FAILED(result))
            return result;

        MessageRecord record;
        record.folder = kind;
        record.recipientName = recipientName.get();
        record.recipientNumber = recipientNumber.get();
        record.senderName = ColumnText(row, SenderName, PR_SENDER_NAME_W);
        record.senderNumber = ColumnText(row, SenderNumber, PR_SENDER_EMAIL_ADDRESS_W);
        record.time = &localTime;
        if (!headersOnly) {
            record.text = ColumnText(row, Subject, PR_SUBJECT_W);
            const SPropValue* flags = ColumnValue(row, Flags, PR_MESSAGE_FLAGS);
            record.read = flags && (flags->Value.ul & MSGFLAG_READ) ? 1 : 0;
        }

        DWORD stop = 0;
        const HRESULT handled = callback(&record, context, &stop);
        if (SUCCEEDED(handled) && deleteAfter) {
            SBinary id = entryId->Value.bin;
            ENTRYLIST one{1, &id};
            // A message that cannot be deleted stays; the walk goes on.
            folder->DeleteMessages(&one, 0, nullptr, 0);
        }
        if (stop)
            return result;
    }
}

HRESULT SmsStore::ReadRecipient(const SBinary& entryId, OwnedText& name, OwnedText& address)
{
    name.reset();
    address.reset();
    if (!session_)
        return E_INVALIDARG;
    LPUNKNOWN opened = nullptr;
    HRESULT result = session_->OpenEntry(entryId.cb, EntryIdOf(entryId), nullptr, 0, nullptr, &opened);
    if (FAILED(result))
        return result;
    const InterfaceRef<IMessage> message(static_cast<IMessage*>(opened));
    InterfaceRef<IMAPITable> recipients;
    result = message->GetRecipientTable(MAPI_UNICODE, recipients.Put());
    if (result == MAPI_E_NO_RECIPIENTS)
        return S_OK;
    if (FAILED(result))
        return result;
    // Every row is read: with several recipients the last one wins.
    while (true) {
        LPSRowSet rawRows = nullptr;
        result = recipients->QueryRows(1, 0, &rawRows);
        const RowSet rows(rawRows);
        if (FAILED(result))
            return result;
        if (!rows || rows->cRows == 0)
            return result;
        const SRow& row = rows->aRow[0];
        for (ULONG i = 0; i < row.cValues; ++i) {
            const SPropValue& value = row.lpProps[i];
            if (value.ulPropTag != PR_DISPLAY_NAME_W && value.ulPropTag != PR_EMAIL_ADDRESS_W)
                continue;
            OwnedText copy = CopyText(value.Value.lpszW);
            if (value.Value.lpszW && !copy)
                return E_OUTOFMEMORY;
            (value.ulPropTag == PR_DISPLAY_NAME_W ? name : address) = std::move(copy);
        }
    }
}

HRESULT SmsStore::CreateMessage(const MessageRecord& record)
{
    // Declared first so that the cursor is restored after the message is
    // released, on every path.
    const WaitCursor waitCursor;
    IMAPIFolder* folder = GetFolder(record.folder);
    if (!folder)
        return E_INVALIDARG;
    InterfaceRef<IMessage> message;
    HRESULT result = folder->CreateMessage(nullptr, 0, message.Put());
    if (FAILED(result))
        return result;
    if (settings_.UnicodeSms) {
        result = MarkAsUnicode(message.Get());
        if (FAILED(result))
            return result;
    }

    // A missing text is written as an empty one.
    LPCWSTR text = record.text ? record.text : u"";
    const std::size_t length = wcslen(text);
    if (length > MaxTextLength)
        return E_FAIL;
    FILETIME time{};
    if (!record.time || !SystemTimeToFileTime(record.time, &time))
        return E_FAIL;

    const bool draft = record.folder == SmsFolder::Drafts;
    SPropValue properties[] = {
        LongValue(PR_MSG_STATUS, MSGSTATUS_RECTYPE_SMS),
        TextValue(PR_MESSAGE_CLASS_W, u"IPM.SMStext"),
        TimeValue(draft ? PR_LAST_MODIFICATION_TIME : PR_MESSAGE_DELIVERY_TIME, time),
        TextValue(PR_SUBJECT_W, text),
        LongValue(PR_MESSAGE_SIZE, static_cast<ULONG>(length * sizeof(WCHAR))),
        LongValue(PR_MESSAGE_FLAGS, MessageFlagsFor(record.folder, record.read)),
    };
    result = SetProperties(message.Get(), 6, properties);
    if (FAILED(result))
        return result;

    if (record.recipientNumber) {
        SPropValue entry[] = {
            TextValue(PR_EMAIL_ADDRESS_W, record.recipientNumber),
            TextValue(PR_ADDRTYPE_W, SmsAccount),
            LongValue(PR_RECIPIENT_TYPE, MAPI_TO),
            TextValue(PR_DISPLAY_NAME_W, record.recipientName),
        };
        // Without a name the entry has only the first three values.
        ADRLIST recipients{1, {{0, record.recipientName ? 4u : 3u, entry}}};
        result = message->ModifyRecipients(MODRECIP_ADD, &recipients);
        if (FAILED(result))
            return result;
    }

    if (draft)
        return message->SubmitMessage(0);
    if (!record.senderNumber)
        return result;
    // Only the sender's number is kept; the name comes from the contacts.
    SPropValue sender = TextValue(PR_SENDER_EMAIL_ADDRESS_W, record.senderNumber);
    return SetProperties(message.Get(), 1, &sender);
}

// Gives the message the named property "SMS:Unicode" (PS_MAPI), true.
HRESULT SmsStore::MarkAsUnicode(IMessage* message)
{
    MAPINAMEID name{};
    name.lpguid = const_cast<LPGUID>(&PS_MAPI);
    name.ulKind = MNID_STRING;
    name.Kind.lpwstrName = const_cast<LPWSTR>(UnicodeMarkerName);
    LPMAPINAMEID names[] = {&name};
    LPSPropTagArray rawTags = nullptr;
    const HRESULT result = message->GetIDsFromNames(1, names, MAPI_CREATE, &rawTags);
    const MapiBuffer<SPropTagArray> tags(rawTags);
    if (FAILED(result))
        return result;
    if (!tags || tags->cValues < 1)
        return result;
    // A name the store could not give an id comes back as an error tag (with
    // a warning as the result): without the marker the text would be sent in
    // the wrong alphabet, so this fails rather than going on unmarked.
    if (PROP_TYPE(tags->aulPropTag[0]) == PT_ERROR)
        return E_FAIL;
    SPropValue marker{};
    marker.ulPropTag = CHANGE_PROP_TYPE(tags->aulPropTag[0], PT_BOOLEAN);
    marker.Value.b = TRUE;
    return SetProperties(message, 1, &marker);
}

HRESULT SmsStore::Send(LPCWSTR name, LPCWSTR address, LPCWSTR text)
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    MessageRecord record;
    record.folder = SmsFolder::Drafts;
    record.recipientName = name;
    record.recipientNumber = address;
    record.text = text;
    record.time = &now;
    record.read = 0;
    const HRESULT result = CreateMessage(record);
    if (FAILED(result))
        return result;
    return MailSyncMessages(SmsAccount, SyncSendAndUpdate);
}
