// The message store under the program's two walks:
//   - the statistics walk: newest first, the four header columns and each
//     message's recipient, stopped after 100 rows, over folders of 1,000,
//     10,000 and 100,000 texts (its time must not grow with the folder);
//   - the backup walk: every message with the six full columns and its
//     recipient, in messages per second, next to one plain SQL query on
//     device.db that reads the same rows (the "ratio" counter: how many times
//     faster the plain query is).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "cemapi.h"

#include "device/Database.h"
#include "device/DeviceDirectory.h"
#include "mapi/TextMessages.h"

namespace {

using namespace nimbrel;

// A device directory with a folder of `count` texts in the Inbox and in
// Sent, made once per size for the whole run and removed at the end.
class BenchDevice {
public:
    explicit BenchDevice(int count)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        Use();
        std::vector<mapi::NewTextMessage> texts;
        texts.reserve(static_cast<std::size_t>(count) * 2);
        for (int i = 0; i < count; ++i) {
            const std::u16string number = u"+1555" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"0100123";
            const std::int64_t time = 1'700'000'000'000'000 + static_cast<std::int64_t>(i) * 60'000'000;
            texts.push_back({mapi::FolderRole::Inbox, number, u"Ann Example", u"See you at the station at eight", time, true});
            texts.push_back({mapi::FolderRole::Sent, number, u"Ann Example", u"On my way, ten minutes", time, true});
        }
        mapi::AddTextMessages(texts);
    }
    ~BenchDevice()
    {
        device::CloseConnection();
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    void Use() const { device::SetDirectory(path_); }

private:
    std::filesystem::path path_;
};

BenchDevice& DeviceWith(int count)
{
    static std::map<int, std::unique_ptr<BenchDevice>> devices;
    auto& slot = devices[count];
    if (!slot)
        slot = std::make_unique<BenchDevice>(count);
    slot->Use();
    return *slot;
}

// The SMS store opened as the program opens it.
struct Store {
    IMAPISession* session = nullptr;
    IMsgStore* store = nullptr;
    IMAPIFolder* folders[2] = {};

    Store()
    {
        MAPIInitialize(nullptr);
        MAPILogonEx(0, nullptr, nullptr, 0, &session);
        IMAPITable* stores = nullptr;
        session->GetMsgStoresTable(0, &stores);
        SizedSPropTagArray(2, columns) = {2, {PR_ENTRYID, PR_DISPLAY_NAME_W}};
        stores->SetColumns(reinterpret_cast<LPSPropTagArray>(&columns), 0);
        while (!store) {
            LPSRowSet rows = nullptr;
            if (FAILED(stores->QueryRows(1, 0, &rows)) || !rows || rows->cRows == 0) {
                FreeProws(rows);
                break;
            }
            const SPropValue* values = rows->aRow[0].lpProps;
            if (std::u16string(values[1].Value.lpszW) == u"SMS")
                session->OpenMsgStore(0, values[0].Value.bin.cb, reinterpret_cast<LPENTRYID>(values[0].Value.bin.lpb),
                    nullptr, 0, &store);
            FreeProws(rows);
        }
        stores->Release();
        SizedSPropTagArray(2, tags) = {2, {PR_CE_IPM_INBOX_ENTRYID, PR_IPM_SENTMAIL_ENTRYID}};
        ULONG count = 0;
        LPSPropValue ids = nullptr;
        store->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), MAPI_UNICODE, &count, &ids);
        for (int i = 0; i < 2; ++i)
            store->OpenEntry(ids[i].Value.bin.cb, reinterpret_cast<LPENTRYID>(ids[i].Value.bin.lpb), nullptr, 0,
                nullptr, reinterpret_cast<LPUNKNOWN*>(&folders[i]));
        MAPIFreeBuffer(ids);
    }
    ~Store()
    {
        session->Logoff(0, 0, 0);
        for (auto* folder : folders)
            folder->Release();
        store->Release();
        session->Release();
        MAPIUninitialize();
    }
};

// The recipient of a message, read as the program reads it.
std::size_t ReadRecipient(IMAPISession* session, const SBinary& entryId)
{
    IMessage* message = nullptr;
    if (FAILED(session->OpenEntry(entryId.cb, reinterpret_cast<LPENTRYID>(entryId.lpb), nullptr, 0, nullptr,
            reinterpret_cast<LPUNKNOWN*>(&message))))
        return 0;
    IMAPITable* table = nullptr;
    std::size_t length = 0;
    if (SUCCEEDED(message->GetRecipientTable(MAPI_UNICODE, &table))) {
        while (true) {
            LPSRowSet rows = nullptr;
            if (FAILED(table->QueryRows(1, 0, &rows)) || !rows || rows->cRows == 0) {
                FreeProws(rows);
                break;
            }
            for (ULONG i = 0; i < rows->aRow[0].cValues; ++i) {
                if (rows->aRow[0].lpProps[i].ulPropTag == PR_EMAIL_ADDRESS_W)
                    length += std::char_traits<char16_t>::length(rows->aRow[0].lpProps[i].Value.lpszW);
            }
            FreeProws(rows);
        }
        table->Release();
    }
    message->Release();
    return length;
}

// The program's EnumerateFolder over one folder; the number of rows read.
int WalkFolder(Store& store, IMAPIFolder* folder, bool headersOnly, int limit)
{
    SizedSSortOrderSet(1, newest) = {1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};
    SizedSPropTagArray(4, header) = {4, {PR_MESSAGE_DELIVERY_TIME, PR_SENDER_NAME_W, PR_SENDER_EMAIL_ADDRESS_W, PR_ENTRYID}};
    SizedSPropTagArray(6, full) = {6, {PR_MESSAGE_DELIVERY_TIME, PR_SENDER_NAME_W, PR_SENDER_EMAIL_ADDRESS_W,
                                          PR_ENTRYID, PR_SUBJECT_W, PR_MESSAGE_FLAGS}};
    IMAPITable* table = nullptr;
    folder->GetContentsTable(0, &table);
    table->SortTable(reinterpret_cast<LPSSortOrderSet>(&newest), 0);
    table->SetColumns(headersOnly ? reinterpret_cast<LPSPropTagArray>(&header) : reinterpret_cast<LPSPropTagArray>(&full), 0);
    int read = 0;
    while (read < limit) {
        LPSRowSet rows = nullptr;
        if (FAILED(table->QueryRows(1, 0, &rows)) || !rows || rows->cRows == 0) {
            FreeProws(rows);
            break;
        }
        benchmark::DoNotOptimize(ReadRecipient(store.session, rows->aRow[0].lpProps[3].Value.bin));
        FreeProws(rows);
        ++read;
    }
    table->Release();
    return read;
}

void NewestFirstHundred(benchmark::State& state)
{
    DeviceWith(static_cast<int>(state.range(0)));
    Store store;
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkFolder(store, store.folders[0], true, 100));
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(NewestFirstHundred)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One SQL query for the same rows and recipients as the full walk of Sent.
int PlainQuery()
{
    device::Statement select(
        "SELECT m.delivery_time, m.sender_name, m.sender_email, m.id, m.subject, m.flags, r.display_name, r.email "
        "FROM mapi_message m LEFT JOIN mapi_recipient r ON r.message = m.id "
        "WHERE m.folder = (SELECT id FROM mapi_folder WHERE store = 2 AND role = 3) "
        "ORDER BY m.delivery_time DESC, m.id DESC");
    int rows = 0;
    std::size_t bytes = 0;
    while (select.Step()) {
        bytes += select.Text(4).size() + select.Text(7).size() + select.Text(6).size();
        ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void FullWalk(benchmark::State& state)
{
    DeviceWith(static_cast<int>(state.range(0)));
    Store store;
    std::int64_t messages = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        messages += WalkFolder(store, store.folders[1], false, 1 << 30);
    const double apiSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetItemsProcessed(messages);

    // The plain query, timed apart from the benchmark's loop.
    const auto start = std::chrono::steady_clock::now();
    std::int64_t plainRows = 0;
    for (int runs = 0; runs < 3 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300); ++runs)
        plainRows += PlainQuery();
    const double plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double apiRate = static_cast<double>(messages) / apiSeconds;
    const double plainRate = static_cast<double>(plainRows) / plainSeconds;
    state.counters["api_per_second"] = apiRate;
    state.counters["plain_per_second"] = plainRate;
    state.counters["ratio"] = plainRate / apiRate;
}
BENCHMARK(FullWalk)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
