/*
 * Opens the "SMS" message store, writes texts into its folders and reads them back through plain
 * MAPI calls. The SmsSession constructor logs on, finds the store by its display name and opens
 * three folders; CreateText, SendText and Walk then use those folder pointers, so a session's
 * result has to be checked before it is passed to them. Failures come back as HRESULTs and are not
 * asserted here, which leaves the expectation to each test. Times travel as FILETIME ticks in UTC.
 */
#include "MapiTesting.h"

#include "kernel/CivilTime.h"

namespace nimbrel::test {
namespace {

// The constructor of SmsSession reads the row by position: 0 is the entry id, 1 the name.
SizedSPropTagArray(2, StoreColumns) = {2, {PR_ENTRYID, PR_DISPLAY_NAME_W}};
// The order must match the values of Kind, because the constructor opens the id at position i into
// folders_[i].
SizedSPropTagArray(3, FolderTags) = {3, {PR_CE_IPM_INBOX_ENTRYID, PR_IPM_SENTMAIL_ENTRYID, PR_CE_IPM_DRAFTS_ENTRYID}};
SizedSSortOrderSet(1, NewestFirst) = {1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};
// The first four columns are the same in both sets, so Walk reads positions 0 to 3 without asking
// which set is active.
SizedSPropTagArray(4, HeaderColumns) = {
    4, {PR_MESSAGE_DELIVERY_TIME, PR_SENDER_NAME_W, PR_SENDER_EMAIL_ADDRESS_W, PR_ENTRYID}};
SizedSPropTagArray(6, FullColumns) = {6, {PR_MESSAGE_DELIVERY_TIME, PR_SENDER_NAME_W, PR_SENDER_EMAIL_ADDRESS_W,
                                              PR_ENTRYID, PR_SUBJECT_W, PR_MESSAGE_FLAGS}};

// A column that a row lacks comes back with its tag's type changed to PT_ERROR, and the union then
// holds an error code, not a pointer. Comparing the full tag keeps that code from being read as a
// string.
std::u16string TextOf(const SPropValue& value, ULONG tag)
{
    return value.ulPropTag == tag && value.Value.lpszW ? std::u16string(value.Value.lpszW) : std::u16string();
}

// Fills in the recipient of one message by opening it through the session. Each row overwrites
// just the fields it carries, so with several recipients the last value of each field wins, and a
// row without a name leaves the earlier name in place.
HRESULT ReadRecipient(SmsSession& store, const SBinary& entryId, Walked& walked)
{
    Ref<IMessage> message;
    ULONG type = 0;
    // The adapter made by Out hands its pointer to message when it is destroyed at the end of the
    // statement, so message can be used from the next statement on, not within this one.
    HRESULT result = store.Session()->OpenEntry(entryId.cb, reinterpret_cast<LPENTRYID>(entryId.lpb), nullptr, 0,
        &type, Out(message).Unknown());
    if (FAILED(result))
        return result;
    Ref<IMAPITable> table;
    result = message->GetRecipientTable(MAPI_UNICODE, Out(table));
    // A message without recipients is a normal result: hasRecipient stays false.
    if (result == MAPI_E_NO_RECIPIENTS)
        return S_OK;
    if (FAILED(result))
        return result;
    while (true) {
        Rows rows;
        result = table->QueryRows(1, 0, Out(rows));
        if (FAILED(result) || !rows || rows->cRows == 0)
            return FAILED(result) ? result : S_OK;
        for (ULONG i = 0; i < rows->aRow[0].cValues; ++i) {
            const SPropValue& value = rows->aRow[0].lpProps[i];
            if (value.ulPropTag == PR_DISPLAY_NAME_W) {
                walked.recipientName = value.Value.lpszW;
                walked.hasRecipient = true;
            }
            if (value.ulPropTag == PR_EMAIL_ADDRESS_W) {
                walked.recipientNumber = value.Value.lpszW;
                walked.hasRecipient = true;
            }
        }
    }
}

}  // namespace

// The time of day is added to whole days: 23:30:00 adds 23 * 3600 + 30 * 60 = 84600 seconds. The
// days are held in 64 bits, so the product with 86400 is too.
std::int64_t UtcTicks(int year, int month, int day, int hour, int minute, int second)
{
    const std::int64_t days = kernel::DaysFromCivil(year, month, day);
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return kernel::TicksFromMicros(seconds * kernel::MicrosPerSecond);
}

FILETIME FileTimeOfTicks(std::int64_t ticks)
{
    return kernel::FileTimeOf(ticks);
}

std::int64_t TicksOfFileTime(const FILETIME& time)
{
    return kernel::TicksOf(time);
}

// Stops at the first failing step and leaves its code in result; whatever was not reached stays an
// empty Ref, and Folder or Store then returns null.
SmsSession::SmsSession()
{
    result = MAPIInitialize(nullptr);
    if (FAILED(result))
        return;
    result = MAPILogonEx(0, nullptr, nullptr, 0, Out(session_));
    if (FAILED(result))
        return;
    Ref<IMAPITable> stores;
    result = session_->GetMsgStoresTable(0, Out(stores));
    if (FAILED(result) || FAILED(result = stores->SetColumns(reinterpret_cast<LPSPropTagArray>(&StoreColumns), 0)))
        return;
    std::vector<BYTE> entryId;
    // An empty entryId means "not found yet". Each pass reads the next row, so continue moves on
    // to the following store, and running out of rows gives MAPI_E_NOT_FOUND.
    while (entryId.empty()) {
        Rows rows;
        result = stores->QueryRows(1, 0, Out(rows));
        if (FAILED(result))
            return;
        if (!rows || rows->cRows == 0) {
            result = MAPI_E_NOT_FOUND;
            return;
        }
        const SRow& row = rows->aRow[0];
        if (row.cValues < 2 || row.lpProps[1].ulPropTag != PR_DISPLAY_NAME_W || row.lpProps[0].ulPropTag != PR_ENTRYID)
            continue;
        if (std::u16string(row.lpProps[1].Value.lpszW) != u"SMS")
            continue;
        // The bytes are copied because rows frees the row at the end of this pass, while the id is
        // needed after the loop.
        entryId.assign(row.lpProps[0].Value.bin.lpb, row.lpProps[0].Value.bin.lpb + row.lpProps[0].Value.bin.cb);
    }
    result = session_->OpenMsgStore(0, static_cast<ULONG>(entryId.size()), reinterpret_cast<LPENTRYID>(entryId.data()),
        nullptr, 0, Out(store_));
    if (FAILED(result))
        return;
    ULONG count = 0;
    MapiBuffer<SPropValue> ids;
    result = store_->GetProps(reinterpret_cast<LPSPropTagArray>(&FolderTags), MAPI_UNICODE, &count, Out(ids));
    if (FAILED(result))
        return;
    // The loop condition ends it at the first folder that fails to open, so a later success cannot
    // overwrite that code.
    for (int i = 0; i < 3 && SUCCEEDED(result); ++i) {
        result = store_->OpenEntry(ids.get()[i].Value.bin.cb, reinterpret_cast<LPENTRYID>(ids.get()[i].Value.bin.lpb),
            nullptr, 0, nullptr, Out(folders_[i]).Unknown());
    }
}

SmsSession::~SmsSession()
{
    if (session_)
        session_->Logoff(0, 0, 0);
    // The interfaces are released by hand because the members' own destructors would run after
    // this body, and so after MAPIUninitialize.
    for (auto& folder : folders_)
        folder = {};
    store_ = {};
    session_ = {};
    MAPIUninitialize();
}

HRESULT CreateText(SmsSession& store, const Text& text)
{
    Ref<IMessage> message;
    HRESULT result = store.Folder(text.folder)->CreateMessage(nullptr, 0, Out(message));
    if (FAILED(result))
        return result;
    if (text.unicode) {
        MAPINAMEID name{const_cast<LPGUID>(&PS_MAPI), MNID_STRING, {}};
        name.Kind.lpwstrName = const_cast<LPWSTR>(u"SMS:Unicode");
        LPMAPINAMEID names[] = {&name};
        MapiBuffer<SPropTagArray> tags;
        result = message->GetIDsFromNames(1, names, MAPI_CREATE, Out(tags));
        if (FAILED(result))
            return result;
        SPropValue marker{};
        // The store hands out an id without a type, so the type has to be put into the tag before
        // a value can be set.
        marker.ulPropTag = CHANGE_PROP_TYPE(tags->aulPropTag[0], PT_BOOLEAN);
        marker.Value.b = TRUE;
        if (FAILED(result = message->SetProps(1, &marker, nullptr)))
            return result;
    }
    // The size counts UTF-16 units: 160 pass and 161 fail, and an emoji outside the basic plane
    // takes two.
    if (text.text.size() > 160)
        return E_FAIL;
    const bool draft = text.folder == Kind::Drafts;
    SPropValue values[6] = {};
    values[0].ulPropTag = PR_MSG_STATUS;
    values[0].Value.ul = MSGSTATUS_RECTYPE_SMS;
    values[1].ulPropTag = PR_MESSAGE_CLASS_W;
    values[1].Value.lpszW = const_cast<LPWSTR>(u"IPM.SMStext");
    // A draft gets no delivery time, which is why Walk reports -1 ticks for it.
    values[2].ulPropTag = draft ? PR_LAST_MODIFICATION_TIME : PR_MESSAGE_DELIVERY_TIME;
    values[2].Value.ft = FileTimeOfTicks(text.ticks);
    values[3].ulPropTag = PR_SUBJECT_W;
    values[3].Value.lpszW = const_cast<LPWSTR>(text.text.c_str());
    values[4].ulPropTag = PR_MESSAGE_SIZE;
    // Bytes without a terminator: "On my way" has 9 units and gives 18.
    values[4].Value.ul = static_cast<ULONG>(text.text.size() * 2);
    values[5].ulPropTag = PR_MESSAGE_FLAGS;
    // A read text in Sent gets 0x20 | MSGFLAG_READ = 0x21, an unread one in the inbox gets 0.
    values[5].Value.ul = (text.folder == Kind::Sent ? 0x20 : draft ? 0x28 : 0) | (text.read ? MSGFLAG_READ : 0);
    if (FAILED(result = message->SetProps(6, values, nullptr)))
        return result;
    if (text.recipientNumber) {
        SPropValue entry[4] = {};
        entry[0].ulPropTag = PR_EMAIL_ADDRESS_W;
        entry[0].Value.lpszW = const_cast<LPWSTR>(text.recipientNumber);
        entry[1].ulPropTag = PR_ADDRTYPE_W;
        entry[1].Value.lpszW = const_cast<LPWSTR>(u"SMS");
        entry[2].ulPropTag = PR_RECIPIENT_TYPE;
        entry[2].Value.ul = MAPI_TO;
        // The name has to stay the last entry: when there is none, the count of 3 below simply
        // leaves it out.
        entry[3].ulPropTag = PR_DISPLAY_NAME_W;
        entry[3].Value.lpszW = const_cast<LPWSTR>(text.recipientName);
        ADRLIST list{1, {{0, text.recipientName ? 4u : 3u, entry}}};
        if (FAILED(result = message->ModifyRecipients(MODRECIP_ADD, &list)))
            return result;
    }
    // Submitting ends the work on a draft, so a senderNumber given with one is not written.
    if (draft)
        return message->SubmitMessage(0);
    if (!text.senderNumber)
        return S_OK;
    SPropValue sender{};
    sender.ulPropTag = PR_SENDER_EMAIL_ADDRESS_W;
    sender.Value.lpszW = const_cast<LPWSTR>(text.senderNumber);
    return message->SetProps(1, &sender, nullptr);
}

HRESULT SendText(SmsSession& store, const WCHAR* name, const WCHAR* number, const std::u16string& text, bool unicode)
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME time{};
    SystemTimeToFileTime(&now, &time);
    Text draft;
    draft.folder = Kind::Drafts;
    draft.recipientName = name;
    draft.recipientNumber = number;
    draft.text = text;
    draft.ticks = TicksOfFileTime(time);
    draft.unicode = unicode;
    // The account is synchronised after the draft has been created and submitted; a failure here
    // returns before that.
    if (const HRESULT result = CreateText(store, draft); FAILED(result))
        return result;
    return MailSyncMessages(u"SMS", 0x0A);
}

// Appends to messages without clearing it, and on a failure the messages read so far stay in it.
HRESULT Walk(SmsSession& store, Kind kind, std::vector<Walked>& messages, const WalkOptions& options)
{
    IMAPIFolder* folder = store.Folder(kind);
    Ref<IMAPITable> table;
    HRESULT result = folder->GetContentsTable(0, Out(table));
    if (FAILED(result) || FAILED(result = table->SortTable(reinterpret_cast<LPSSortOrderSet>(&NewestFirst), 0)))
        return result;
    const auto* columns = options.headersOnly ? reinterpret_cast<LPSPropTagArray>(&HeaderColumns)
                                              : reinterpret_cast<LPSPropTagArray>(&FullColumns);
    if (FAILED(result = table->SetColumns(const_cast<LPSPropTagArray>(columns), 0)))
        return result;
    while (true) {
        Rows rows;
        result = table->QueryRows(1, 0, Out(rows));
        // Success codes other than S_OK also end the walk and are passed on to the caller.
        if (result != S_OK)
            return result;
        if (!rows || rows->cRows == 0)
            return S_OK;
        // Points into rows, which is freed at the end of the pass; whatever has to outlive it is
        // copied into walked.
        const SPropValue* values = rows->aRow[0].lpProps;
        Walked walked;
        walked.ticks = values[0].ulPropTag == PR_MESSAGE_DELIVERY_TIME ? TicksOfFileTime(values[0].Value.ft) : -1;
        walked.senderName = TextOf(values[1], PR_SENDER_NAME_W);
        walked.senderNumber = TextOf(values[2], PR_SENDER_EMAIL_ADDRESS_W);
        walked.entryId.assign(values[3].Value.bin.lpb, values[3].Value.bin.lpb + values[3].Value.bin.cb);
        if (!options.headersOnly) {
            walked.hasText = values[4].ulPropTag == PR_SUBJECT_W;
            walked.text = TextOf(values[4], PR_SUBJECT_W);
            walked.flags = values[5].ulPropTag == PR_MESSAGE_FLAGS ? values[5].Value.ul : 0;
        }
        if (FAILED(result = ReadRecipient(store, values[3].Value.bin, walked)))
            return result;
        messages.push_back(walked);
        // Deletion comes after ReadRecipient, which still has to open the message by its id.
        if (options.deleteAfter) {
            SBinary id = values[3].Value.bin;
            ENTRYLIST list{1, &id};
            folder->DeleteMessages(&list, 0, nullptr, 0);
        }
        // Asked last, so the message that stops the walk is already in messages and, with
        // deleteAfter, its deletion has been requested.
        if (options.stopAfter && options.stopAfter(walked))
            return S_OK;
    }
}

// The type is part of the tag, so a PT_ERROR entry with the same id does not match. The result
// points into the caller's array and lives no longer than it.
const SPropValue* FindValue(const SPropValue* values, ULONG count, ULONG tag)
{
    for (ULONG i = 0; i < count; ++i) {
        if (values[i].ulPropTag == tag)
            return &values[i];
    }
    return nullptr;
}

}  // namespace nimbrel::test
