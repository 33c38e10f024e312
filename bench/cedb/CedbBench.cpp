// Writing and reading backup volumes of 10,000 and 100,000 messages: records
// per second, and how far memory rises during a run (peak resident memory
// above where the run started, and the peak of C++ heap bytes in use), which
// should be the same for both sizes.
//
// The key derivation runs at its smallest cost here, so that the memory it
// takes for a moment (64 MiB at the interactive cost) does not hide the
// memory of the records; BM_MountWithInteractiveKeyDerivation measures it.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sodium.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "cedb/KeyDerivation.h"
#include "device/DeviceDirectory.h"
#include "windbase.h"

namespace {

// Bytes in use and their highest value since the last MemoryWatch, over every block that the
// replaced operators below hand out. Memory taken straight from malloc is not counted.
std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void* Allocate(std::size_t size)
{
    // malloc may answer a size of 0 with null, which would look like a failure here, so at least
    // one byte is asked for.
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    // The usable size is counted, not the requested one, because Release can ask the allocator
    // only for the usable size. The addition returns this thread's own new total.
    const std::size_t now = heapInUse += malloc_usable_size(memory);
    std::size_t peak = heapPeak.load();
    // A failed exchange reloads peak with the current value, so the loop ends as soon as another
    // thread has stored a total at least as high.
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return memory;
}

void Release(void* memory)
{
    if (!memory)
        return;
    // The size has to be read before the block is freed.
    heapInUse -= malloc_usable_size(memory);
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* memory) noexcept
{
    Release(memory);
}
void operator delete[](void* memory) noexcept
{
    Release(memory);
}
// The size passed in is ignored, since it can be smaller than the usable size that Allocate
// counted.
void operator delete(void* memory, std::size_t) noexcept
{
    Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    Release(memory);
}

namespace {

constexpr char16_t Password[] = u"Xo3fWj_aNcVt";
// The low word of a property id is its type and the high word its number, so this one is
// 0x00010000 plus CEVT_I4.
constexpr CEPROPID PropFolder = MAKELONG(CEVT_I4, 1);
constexpr CEPROPID PropTime = MAKELONG(CEVT_FILETIME, 2);
constexpr CEPROPID Texts[] = {MAKELONG(CEVT_LPWSTR, 3), MAKELONG(CEVT_LPWSTR, 4), MAKELONG(CEVT_LPWSTR, 5),
                              MAKELONG(CEVT_LPWSTR, 6), MAKELONG(CEVT_LPWSTR, 7)};
constexpr CEPROPID PropRead = MAKELONG(CEVT_BOOL, 8);

// A device of its own, removed at exit.
struct BenchDevice {
    BenchDevice()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the path is taken from the pattern only
        // afterwards.
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        nimbrel::device::SetDirectory(path);
        nimbrel::device::EnsureLayout();
    }
    ~BenchDevice()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

BenchDevice& Device()
{
    // Built on the first call and shared by the benchmarks, so each calls Device() before it
    // touches a volume.
    static BenchDevice device;
    return device;
}

// One file per size: 10,000 records give "\My Documents\bench-10000.nbk".
std::u16string PathFor(std::int64_t records)
{
    std::u16string path = u"\\My Documents\\bench-";
    for (char c : std::to_string(records))
        path += static_cast<char16_t>(c);
    return path + u".nbk";
}

// The status line's value of a field such as VmHWM, in KiB.
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        // The colon in the prefix keeps a field from matching a longer name. strtol skips the
        // blanks before the number and stops at the unit behind it.
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return 0;
}

// Resets the peak of resident memory to the current value and the heap peak
// to what is in use, so that a run's own rise can be read afterwards.
struct MemoryWatch {
    MemoryWatch()
    {
        // The temporary stream is closed at the end of this statement, so the reset has reached
        // the kernel before VmRSS is read.
        std::ofstream("/proc/self/clear_refs") << "5";
        rssStart = StatusKiB("VmRSS");
        heapStart = heapInUse.load();
        // The peak starts at heapStart and Allocate only raises it, so the unsigned subtraction in
        // PeakHeapRiseMiB does not wrap, as long as watches do not overlap.
        heapPeak = heapStart;
    }
    double PeakRssMiB() const { return StatusKiB("VmHWM") / 1024.0; }
    double PeakRssRiseMiB() const { return (StatusKiB("VmHWM") - rssStart) / 1024.0; }
    double PeakHeapRiseMiB() const { return static_cast<double>(heapPeak.load() - heapStart) / (1024.0 * 1024.0); }

    long rssStart;
    std::size_t heapStart;
};

// Mounts a new volume, creates its one database, writes the records and unmounts again.
// CREATE_ALWAYS replaces the file of an earlier iteration, so each run starts from nothing.
void WriteVolume(const std::u16string& path, std::int64_t records)
{
    CEGUID guid{};
    CEVOLUMEOPTIONS options{};
    options.wVersion = CEVOLUMEOPTIONS_VERSION;
    options.dwFlags = CEDB_PASSWORD;
    // The terminator is not copied; the zeroed options supply it.
    std::char_traits<char16_t>::copy(options.wszPassword, Password, std::char_traits<char16_t>::length(Password));
    std::u16string copy = path;
    if (!CeMountDBVolEx(&guid, copy.data(), &options, CREATE_ALWAYS))
        std::abort();

    CEPROPSPEC properties[8] = {};
    // The order here is the order of the values array in the record loop; the two must change
    // together.
    const CEPROPID ids[8] = {PropFolder, PropTime, Texts[0], Texts[1], Texts[2], Texts[3], Texts[4], PropRead};
    for (int i = 0; i < 8; ++i) {
        properties[i].wVersion = CEPROPSPEC_VERSION;
        properties[i].propid = ids[i];
        // Only the first two, folder and time, are required.
        properties[i].dwFlags = i < 2 ? DB_PROP_NOTNULL : 0;
    }
    CEDBASEINFOEX info{};
    info.wVersion = CEDBASEINFOEX_VERSION;
    info.wNumSortOrder = 1;
    info.dwFlags = CEDB_VALIDNAME;
    std::char_traits<char16_t>::copy(info.szDbaseName, u"SMS", 3);
    info.rgSortSpecs[0].wVersion = SORTORDERSPECEX_VERSION;
    info.rgSortSpecs[0].wNumProps = 1;
    // Sorted by time, newest first.
    info.rgSortSpecs[0].rgPropID[0] = PropTime;
    info.rgSortSpecs[0].rgdwFlags[0] = CEDB_SORT_DESCENDING;
    if (!CeCreateDatabaseWithProps(&guid, &info, 8, properties))
        std::abort();
    CEOID oid = 0;
    char16_t name[] = u"SMS";
    const HANDLE database = CeOpenDatabaseInSession(nullptr, &guid, &oid, name, nullptr, CEDB_AUTOINCREMENT, nullptr);

    char16_t recipient[] = u"Ann Example";
    char16_t number[] = u"+15550100";
    char16_t sender[] = u"Bob Example";
    char16_t senderNumber[] = u"+15550199";
    std::u16string text;
    // Inbox then Sent, each newest first, as a backup walks the folders.
    const std::int64_t inbox = records / 2;
    for (std::int64_t i = 0; i < records; ++i) {
        // With 10,000 records, 0 to 4,999 are Inbox and 5,000 is the first Sent one, whose age
        // starts again at 0.
        const bool sent = i >= inbox;
        const std::int64_t age = sent ? i - inbox : i;
        // Lengths run from 40 to 159 characters and the letter changes with each record, so the
        // texts are not all alike.
        text.assign(40 + static_cast<std::size_t>(i % 120), static_cast<char16_t>(u'a' + i % 26));
        CEPROPVAL values[8] = {};
        for (int v = 0; v < 8; ++v)
            values[v].propid = ids[v];
        values[0].val.lVal = sent ? 1 : 0;
        // FILETIME counts units of 100 ns, so 600,000,000 of them put each message one minute
        // before the previous one in its folder.
        const std::uint64_t time = 133'500'000'000'000'000ULL - static_cast<std::uint64_t>(age) * 600'000'000ULL;
        values[1].val.filetime = {static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
        values[2].val.lpwstr = recipient;
        values[3].val.lpwstr = number;
        values[4].val.lpwstr = sender;
        values[5].val.lpwstr = senderNumber;
        // Taken after the assign above, which may move the text's buffer.
        values[6].val.lpwstr = text.data();
        values[7].val.boolVal = static_cast<BOOL>(i & 1);
        // Record id 0 makes the call add a new record instead of changing an existing one.
        if (!CeWriteRecordProps(database, 0, 8, values))
            std::abort();
    }
    CloseHandle(database);
    if (!CeUnmountDBVol(&guid))
        std::abort();
}

// Reads the whole volume once and returns the number of records. The file must already exist,
// written by WriteVolume with the same password.
std::int64_t ReadVolume(const std::u16string& path)
{
    CEGUID guid{};
    CEVOLUMEOPTIONS options{};
    options.wVersion = CEVOLUMEOPTIONS_VERSION;
    options.dwFlags = CEDB_PASSWORD;
    std::char_traits<char16_t>::copy(options.wszPassword, Password, std::char_traits<char16_t>::length(Password));
    std::u16string copy = path;
    if (!CeMountDBVolEx(&guid, copy.data(), &options, OPEN_EXISTING))
        std::abort();
    CEOID oid = 0;
    char16_t name[] = u"SMS";
    // With CEDB_AUTOINCREMENT each read moves on to the next record, so the loop below needs no
    // seek of its own.
    const HANDLE database = CeOpenDatabaseInSession(nullptr, &guid, &oid, name, nullptr, CEDB_AUTOINCREMENT, nullptr);
    BY_HANDLE_DB_INFORMATION info{};
    info.wVersion = BY_HANDLE_DB_INFORMATION_VERSION;
    CeGetDBInformationByHandle(database, &info);
    CeSeekDatabaseEx(database, CEDB_SEEK_BEGINNING, 0, 0, nullptr);
    std::int64_t read = 0;
    while (true) {
        // As a restore does: a fresh buffer per record, freed after it.
        WORD count = 0;
        LPBYTE buffer = nullptr;
        DWORD size = 0;
        // A null buffer with CEDB_ALLOWREALLOC lets the call allocate one, which the caller frees
        // with LocalFree; the null property list asks for all properties.
        if (!CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr))
            break;
        benchmark::DoNotOptimize(buffer);
        LocalFree(reinterpret_cast<HLOCAL>(buffer));
        ++read;
    }
    CloseHandle(database);
    CeUnmountDBVol(&guid);
    // The loop ends on any failed read, so the count is compared with the database's own to tell
    // the end of the records from an early stop.
    if (read != info.infDatabase.dwNumRecords)
        std::abort();
    return read;
}

// The highest values over all iterations, each measured by a MemoryWatch of its own.
struct Peaks {
    double rss = 0;
    double rssRise = 0;
    double heapRise = 0;

    void Take(const MemoryWatch& watch)
    {
        rss = std::max(rss, watch.PeakRssMiB());
        rssRise = std::max(rssRise, watch.PeakRssRiseMiB());
        heapRise = std::max(heapRise, watch.PeakHeapRiseMiB());
    }
};

void ReportMemory(benchmark::State& state, const Peaks& peaks, const std::u16string& path)
{
    state.counters["peak_rss_MiB"] = peaks.rss;
    state.counters["peak_rss_rise_MiB"] = peaks.rssRise;
    state.counters["peak_heap_rise_MiB"] = peaks.heapRise;
    std::error_code error;
    std::filesystem::path host = Device().path / "fs" / "My Documents";
    // The volume path is mapped to the host's: "\My Documents\bench-10000.nbk" is "fs/My
    // Documents/bench-10000.nbk" under the device directory. Narrowing the name character by
    // character works because PathFor uses ASCII only.
    const std::u16string file = path.substr(path.rfind(u'\\') + 1);
    host /= std::string(file.begin(), file.end());
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(host, error)) / (1024.0 * 1024.0);
}

void BM_WriteVolume(benchmark::State& state)
{
    Device();
    // The cost stays set after this benchmark ends, so each benchmark chooses its own before its
    // first mount.
    nimbrel::cedb::SetKeyDerivationCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    const std::int64_t records = state.range(0);
    const std::u16string path = PathFor(records);
    Peaks peaks;
    for (auto _ : state) {
        // Made inside the loop, so that every iteration resets the peaks and measures its own
        // rise.
        MemoryWatch watch;
        WriteVolume(path, records);
        peaks.Take(watch);
    }
    state.SetItemsProcessed(state.iterations() * records);
    ReportMemory(state, peaks, path);
}

void BM_ReadVolume(benchmark::State& state)
{
    Device();
    nimbrel::cedb::SetKeyDerivationCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    const std::int64_t records = state.range(0);
    const std::u16string path = PathFor(records);
    // Written before the loop, so neither the timing nor the memory figures include it.
    WriteVolume(path, records);
    Peaks peaks;
    for (auto _ : state) {
        MemoryWatch watch;
        benchmark::DoNotOptimize(ReadVolume(path));
        peaks.Take(watch);
    }
    state.SetItemsProcessed(state.iterations() * records);
    ReportMemory(state, peaks, path);
}

void BM_MountWithInteractiveKeyDerivation(benchmark::State& state)
{
    Device();
    // Undoes the smallest cost that the benchmarks before this one may have left set.
    nimbrel::cedb::ResetKeyDerivationCost();
    const std::u16string path = u"\\My Documents\\bench-kdf.nbk";
    // A single record keeps the work on records small beside the key derivation.
    WriteVolume(path, 1);
    Peaks peaks;
    for (auto _ : state) {
        MemoryWatch watch;
        benchmark::DoNotOptimize(ReadVolume(path));
        peaks.Take(watch);
    }
    state.counters["peak_rss_MiB"] = peaks.rss;
    state.counters["peak_rss_rise_MiB"] = peaks.rssRise;
}

// Rates are taken from wall-clock time, so time spent waiting for the disk counts too.
BENCHMARK(BM_WriteVolume)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadVolume)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MountWithInteractiveKeyDerivation)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
