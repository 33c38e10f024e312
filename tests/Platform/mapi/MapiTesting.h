// Helpers of the message store suites: holders for MAPI memory and
// interfaces, and the program's own call sequences on the store (open the
// "SMS" store and its three folders, create a text, walk a folder newest
// first reading each message's recipient), so that the suites check the
// store the way the program uses it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows.h"
#include "cemapi.h"

#include "mapi/Ref.h"
#include "support/TempDevice.h"

namespace nimbrel::test {

using mapi::Ref;

struct MapiFree {
    void operator()(void* block) const { MAPIFreeBuffer(block); }
};
template <typename T>
using MapiBuffer = std::unique_ptr<T, MapiFree>;

struct RowsFree {
    void operator()(SRowSet* rows) const { FreeProws(rows); }
};
using Rows = std::unique_ptr<SRowSet, RowsFree>;

// Out-parameter adapters: Out(ref) for an interface, OutBuffer(buffer) for MAPI memory.
template <typename T>
class OutRef {
public:
    explicit OutRef(Ref<T>& ref) : ref_(ref) {}
    ~OutRef() { ref_ = Ref<T>(pointer_); }
    operator T**() { return &pointer_; }
    // For the OpenEntry calls, which hand out any object as IUnknown.
    LPUNKNOWN* Unknown() { return reinterpret_cast<LPUNKNOWN*>(&pointer_); }

private:
    Ref<T>& ref_;
    T* pointer_ = nullptr;
};
template <typename T>
OutRef<T> Out(Ref<T>& ref)
{
    return OutRef<T>(ref);
}

template <typename T, typename D>
class OutPointer {
public:
    explicit OutPointer(std::unique_ptr<T, D>& owner) : owner_(owner) {}
    ~OutPointer() { owner_.reset(pointer_); }
    operator T**() { return &pointer_; }

private:
    std::unique_ptr<T, D>& owner_;
    T* pointer_ = nullptr;
};
template <typename T, typename D>
OutPointer<T, D> Out(std::unique_ptr<T, D>& owner)
{
    return OutPointer<T, D>(owner);
}

// The program's folder kinds.
enum class Kind { Inbox = 0, Sent = 1, Drafts = 2 };

// FILETIME ticks of a UTC time.
std::int64_t UtcTicks(int year, int month, int day, int hour, int minute, int second);
FILETIME FileTimeOfTicks(std::int64_t ticks);
std::int64_t TicksOfFileTime(const FILETIME& time);

// A progress object for EmptyFolder that lives on the suite's stack: it
// offers no other interface, counts no references and asks for top-level
// reports over 0..max. Each suite says what a report does.
class TestProgress : public IMAPIProgress {
public:
    explicit TestProgress(ULONG max) : max_(max) {}

    STDMETHODIMP QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetFlags(ULONG* flags) override
    {
        *flags = MAPI_TOP_LEVEL;
        return S_OK;
    }
    STDMETHODIMP GetMax(ULONG* max) override
    {
        *max = max_;
        return S_OK;
    }
    STDMETHODIMP GetMin(ULONG* min) override
    {
        *min = 0;
        return S_OK;
    }
    STDMETHODIMP SetLimits(ULONG*, ULONG*, ULONG*) override { return S_OK; }

private:
    ULONG max_;
};

// A session on the "SMS" store opened as the program opens it; result holds
// the first failure.
class SmsSession {
public:
    SmsSession();
    ~SmsSession();
    SmsSession(const SmsSession&) = delete;
    SmsSession& operator=(const SmsSession&) = delete;

    HRESULT result = S_OK;
    IMAPISession* Session() const { return session_.Get(); }
    IMsgStore* Store() const { return store_.Get(); }
    IMAPIFolder* Folder(Kind kind) const { return folders_[static_cast<int>(kind)].Get(); }

private:
    Ref<IMAPISession> session_;
    Ref<IMsgStore> store_;
    Ref<IMAPIFolder> folders_[3];
};

// A text as the program's CreateMessage writes it.
struct Text {
    Kind folder = Kind::Inbox;
    const WCHAR* recipientName = nullptr;
    const WCHAR* recipientNumber = nullptr;
    const WCHAR* senderNumber = nullptr;
    std::u16string text;
    std::int64_t ticks = 0;  // UTC
    bool read = false;
    bool unicode = false;
};
HRESULT CreateText(SmsSession& store, const Text& text);
// The program's Send: a text created in Drafts, submitted, then the SMS
// account synchronised.
HRESULT SendText(SmsSession& store, const WCHAR* name, const WCHAR* number, const std::u16string& text,
    bool unicode = false);

// One message as the program's walk reads it.
struct Walked {
    std::int64_t ticks = 0;
    std::u16string senderName, senderNumber, recipientName, recipientNumber, text;
    bool hasRecipient = false;
    bool hasText = false;
    ULONG flags = 0;
    std::vector<BYTE> entryId;
};

struct WalkOptions {
    bool headersOnly = false;
    bool deleteAfter = false;
    // Called for each message; true stops the walk after it.
    std::function<bool(const Walked&)> stopAfter;
};

// The program's EnumerateFolder: newest first, one row at a time, each
// message's recipient read through the session.
HRESULT Walk(SmsSession& store, Kind kind, std::vector<Walked>& messages, const WalkOptions& options = {});

// A value of a row or property array by tag (exact tag), or null.
const SPropValue* FindValue(const SPropValue* values, ULONG count, ULONG tag);

}  // namespace nimbrel::test
