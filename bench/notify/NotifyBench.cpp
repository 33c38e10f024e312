// What the notification area adds to a registry write: every write of every
// process asks device.db whether a registration watches the value, and a
// watched write evaluates and brings the registrations' last-seen state up
// to date. Compare with bench-registry's SetDword.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "windows.h"
#include "regext.h"

#include "device/Database.h"
#include "device/DeviceDirectory.h"

namespace {

class BenchDevice {
public:
    BenchDevice()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        nimbrel::device::SetDirectory(path_);
    }
    ~BenchDevice()
    {
        nimbrel::device::CloseConnection();
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

private:
    std::filesystem::path path_;
};

// Registrations on other values of the same key, so that the look-up has
// rows to pass over.
void RegisterOthers(int count)
{
    for (int i = 0; i < count; ++i) {
        const std::u16string name = u"Other " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                    std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
        NOTIFICATIONCONDITION condition{};
        condition.ctComparisonType = REG_CT_GREATER;
        condition.dwMask = 0xFFFFFFFF;
        RegistryNotifyApp(HKEY_CURRENT_USER, u"System\\State\\Phone", name.c_str(), name.c_str(), u"\"/none\"",
            u"NoClass", u"NoTitle", 1026, 0, &condition);
    }
}

void Write(benchmark::State& state, const WCHAR* valueName)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"System\\State\\Phone", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(
            RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)));
    }
    RegCloseKey(key);
}

void UnwatchedWrite(benchmark::State& state)
{
    BenchDevice device;
    RegisterOthers(static_cast<int>(state.range(0)));
    Write(state, u"Unwatched");
}
BENCHMARK(UnwatchedWrite)->Arg(0)->Arg(100);

// A window notification whose condition the write never meets: the cost of
// the evaluation without any delivery.
void WatchedWrite(benchmark::State& state)
{
    BenchDevice device;
    NOTIFICATIONCONDITION never{};
    never.ctComparisonType = REG_CT_EQUAL;
    never.dwMask = 0;
    never.TargetValue.dw = 1;
    HREGNOTIFY notify = nullptr;
    RegistryNotifyWindow(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Watched",
        reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x10)), 1029, 0, &never, &notify);
    Write(state, u"Watched");
    RegistryCloseNotification(notify);
}
BENCHMARK(WatchedWrite);

}  // namespace

BENCHMARK_MAIN();
