// Notification registrations: what the API refuses, named registrations that
// outlive the program, window registrations that end with their process, and
// the evaluation after a write: an application notification with no window
// to tell starts its program with the notification name, once per change
// that meets the condition, also when another process made the write.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <variant>

#include "windows.h"
#include "regext.h"
#include "snapi.h"

#include "NotifyTesting.h"
#include "notify/RegistrationStore.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// The tests call the registry notification API in the test process and check its effects from
// three sides: the registration list read in process, the JSON list printed by a nimbrel-device
// child, and the files that each start of the probe leaves. Two tables hold the cases, one of
// calls that must fail and one of write sequences with the starts they must cause. NotifyWindow,
// NotifyApp and Write wrap the API for them. Order matters throughout: a registration is made
// before the writes it should see, and the started processes are waited for before their files are
// counted.
const HWND SomeWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x5150));
// The same number as the literal that the probe's message loop compares with.
constexpr UINT MissedCallMessage = 1026;
constexpr UINT TimeChangedMessage = 1029;

NOTIFICATIONCONDITION DwordCondition(REG_COMPARISONTYPE comparison, DWORD mask, DWORD target)
{
    NOTIFICATIONCONDITION condition{};
    condition.ctComparisonType = comparison;
    condition.dwMask = mask;
    condition.TargetValue.dw = target;
    return condition;
}

// Runs the listing in a child process, so it shows what another process sees of the registrations.
// It uses EXPECT because the ASSERT macros only work in functions that return void; if the child
// prints nothing, parse throws and the test fails there.
nlohmann::json ListedNotifications()
{
    std::string output;
    EXPECT_EQ(RunProgram("nimbrel-device", {"notifications", "--json"}, &output), 0);
    return nlohmann::json::parse(output);
}

// The call is stored as a function because the table is built before any test runs, while the call
// itself needs the device of the running test.
struct RefusedCase {
    std::string name;
    std::function<HRESULT()> call;
    HRESULT result;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the parameter.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

HRESULT NotifyWindow(LPCWSTR subKey, HWND window, NOTIFICATIONCONDITION* condition, HREGNOTIFY* notify)
{
    return RegistryNotifyWindow(SN_TIME_ROOT, subKey, SN_TIME_VALUE, window, TimeChangedMessage, 0, condition, notify);
}

// Without a condition, each change of the value counts, a deletion included; the start cases below
// rely on that default.
HRESULT NotifyApp(LPCWSTR name, LPCWSTR program, DWORD flags, NOTIFICATIONCONDITION* condition = nullptr)
{
    return RegistryNotifyApp(SN_PHONEMISSEDCALLS_ROOT, SN_PHONEMISSEDCALLS_PATH, SN_PHONEMISSEDCALLS_VALUE, name,
        program, u"NimbrelClass", u"Nimbrel", MissedCallMessage, flags, condition);
}

// These are at namespace scope so that the lambdas in the table can use them without captures. The
// conditions are not const because the API takes a pointer to a mutable condition.
HREGNOTIFY handle = nullptr;
NOTIFICATIONCONDITION unknownComparison = DwordCondition(static_cast<REG_COMPARISONTYPE>(10), 0, 0);
NOTIFICATIONCONDITION textWithoutTarget = DwordCondition(REG_CT_CONTAINS, 0, 0);

// Malformed arguments expect E_INVALIDARG, while well-formed calls that name something absent
// expect a wrapped Win32 error: ERROR_INVALID_HANDLE is 6, so a made-up key or handle gives
// 0x80070006. The stop of an unknown name needs a device on which no case has left that name
// registered.
const std::vector<RefusedCase> RefusedCases = {
    {"window without window", [] { return NotifyWindow(SN_TIME_PATH, nullptr, nullptr, &handle); }, E_INVALIDARG},
    {"window without handle", [] { return NotifyWindow(SN_TIME_PATH, SomeWindow, nullptr, nullptr); }, E_INVALIDARG},
    {"window on an empty key name", [] { return NotifyWindow(u"System\\\\State", SomeWindow, nullptr, &handle); },
        E_INVALIDARG},
    {"window on a made-up key",
        [] {
            // The null subkey leaves the made-up handle as the only thing wrong with the call.
            return RegistryNotifyWindow(reinterpret_cast<HKEY>(0x77), nullptr, u"Time", SomeWindow, 1, 0, nullptr,
                &handle);
        },
        HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE)},
    {"window with an unknown comparison",
        [] { return NotifyWindow(SN_TIME_PATH, SomeWindow, &unknownComparison, &handle); }, E_INVALIDARG},
    {"window with a text comparison and no text",
        [] { return NotifyWindow(SN_TIME_PATH, SomeWindow, &textWithoutTarget, &handle); }, E_INVALIDARG},
    {"app without name", [] { return NotifyApp(nullptr, QuotedProbePath().c_str(), 0); }, E_INVALIDARG},
    {"app with an empty name", [] { return NotifyApp(u"", QuotedProbePath().c_str(), 0); }, E_INVALIDARG},
    {"app without program", [] { return NotifyApp(u"Nimbrel.MissedCalls", nullptr, 0); }, E_INVALIDARG},
    {"app with unknown flags", [] { return NotifyApp(u"Nimbrel.MissedCalls", QuotedProbePath().c_str(), 2); },
        E_INVALIDARG},
    {"stop without name", [] { return RegistryStopNotification(nullptr); }, E_INVALIDARG},
    {"stop of an unknown name", [] { return RegistryStopNotification(u"Nimbrel.MissedCalls"); },
        HRESULT_FROM_WIN32(ERROR_NOT_FOUND)},
    {"close of a made-up handle", [] { return RegistryCloseNotification(reinterpret_cast<HREGNOTIFY>(0x99)); },
        HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE)},
};

// GoogleTest builds a new fixture for each test, so each case starts with its own device object.
class RefusedRegistrationTest : public testing::TestWithParam<RefusedCase> {
protected:
    TempDevice device_;
};

TEST_P(RefusedRegistrationTest, ReturnsTheErrorAndRegistersNothing)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.call(), c.result);
    // An error code alone would not be enough: a call that fails after it has stored an entry is
    // caught here.
    EXPECT_TRUE(notify::ListRegistrations().empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, RefusedRegistrationTest, testing::ValuesIn(RefusedCases), NameOfCase());

class NotificationTest : public testing::Test {
protected:
    TempDevice device_;
};

TEST_F(NotificationTest, NamedRegistrationsAreUniqueAndSeenByOtherProcesses)
{
    auto greater = DwordCondition(REG_CT_GREATER, 0xFFFFFFFF, 0);
    ASSERT_EQ(NotifyApp(u"Nimbrel.MissedCalls", QuotedProbePath().c_str(), 0, &greater), S_OK);
    // The name differs from the first only in case, so this fails if names are compared exactly.
    // The listing below then shows the spelling of the first registration and still a single
    // entry.
    EXPECT_EQ(NotifyApp(u"NIMBREL.missedcalls", QuotedProbePath().c_str(), 0), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));

    const auto listed = ListedNotifications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["name"], "Nimbrel.MissedCalls");
    EXPECT_EQ(listed[0]["kind"], "app");
    EXPECT_EQ(listed[0]["key"], "HKEY_CURRENT_USER\\System\\State\\Phone");
    EXPECT_EQ(listed[0]["value"], "Missed Call Count");
    // The listing gives the comparison as its number; 3 stands for the REG_CT_GREATER that was
    // registered above.
    EXPECT_EQ(listed[0]["condition"]["type"], 3);
    EXPECT_EQ(listed[0]["condition"]["mask"], 0xFFFFFFFFu);
    EXPECT_EQ(listed[0]["condition"]["target"], 0);
    EXPECT_EQ(listed[0]["program"], kernel::ToUtf8(QuotedProbePath()));
    EXPECT_EQ(listed[0]["class"], "NimbrelClass");
    EXPECT_EQ(listed[0]["title"], "Nimbrel");
    EXPECT_EQ(listed[0]["message"], MissedCallMessage);

    // Stopping ignores case as well. The second stop finds nothing, and the last call shows that
    // the name can be used again.
    EXPECT_EQ(RegistryStopNotification(u"nimbrel.MISSEDCALLS"), S_OK);
    EXPECT_EQ(RegistryStopNotification(u"Nimbrel.MissedCalls"), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_TRUE(ListedNotifications().empty());
    EXPECT_EQ(NotifyApp(u"Nimbrel.MissedCalls", QuotedProbePath().c_str(), 0), S_OK);
}

TEST_F(NotificationTest, WindowRegistrationsOnRootsAndOpenKeysEndWithTheirHandle)
{
    HREGNOTIFY byRoot = nullptr;
    ASSERT_EQ(NotifyWindow(SN_TIME_PATH, SomeWindow, nullptr, &byRoot), S_OK);
    HKEY state = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\State", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &state,
                  nullptr),
        ERROR_SUCCESS);
    HREGNOTIFY byKey = nullptr;
    // Here the key is an open handle, the subkey is relative to it and ends in a backslash. The
    // listing must still give the same full path as for the registration made from the root.
    ASSERT_EQ(RegistryNotifyWindow(state, u"DateTime\\", u"Time", SomeWindow, TimeChangedMessage, 5, nullptr, &byKey),
        S_OK);
    // Closed while the registration is still active: the registration must not depend on the
    // caller keeping the key open.
    RegCloseKey(state);

    auto listed = ListedNotifications();
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& entry : listed) {
        EXPECT_EQ(entry["kind"], "window");
        EXPECT_EQ(entry["key"], "HKEY_LOCAL_MACHINE\\System\\State\\DateTime");
        EXPECT_EQ(entry["value"], "Time");
        EXPECT_TRUE(entry["condition"].is_null());
        EXPECT_EQ(entry["hwnd"], 0x5150);
        // The owner is this test process, not the child that prints the list.
        EXPECT_EQ(entry["pid"], GetCurrentProcessId());
    }
    // Index 1 is the registration made second, so this also relies on the list keeping the order
    // of creation.
    EXPECT_EQ(listed[1]["userData"], 5);

    EXPECT_EQ(RegistryCloseNotification(byRoot), S_OK);
    // A handle closes one registration once; the other one, told apart by its user data 5, must
    // survive both calls.
    EXPECT_EQ(RegistryCloseNotification(byRoot), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
    listed = ListedNotifications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["userData"], 5);
    EXPECT_EQ(RegistryCloseNotification(byKey), S_OK);
    EXPECT_TRUE(ListedNotifications().empty());
}

TEST_F(NotificationTest, WindowRegistrationsEndWithTheProcessThatMadeThem)
{
    std::u16string commandLine = u"register-window";
    PROCESS_INFORMATION probe{};
    ASSERT_TRUE(CreateProcessW(ProbePath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
        nullptr, &probe));
    // The probe writes its file only after its registration has succeeded, so once the file is
    // there the registration can be listed without a race.
    ASSERT_TRUE(WaitForProbeStarts(device_.FileSystem(), 1));
    auto listed = notify::ListRegistrations();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].owner.pid, static_cast<std::int64_t>(probe.dwProcessId));
    // The user data that the probe passes in its register-window branch.
    EXPECT_EQ(listed[0].userData, 7u);

    // The probe is still in its sleep of a minute and never closes its notification handle, so
    // only the end of the process can remove the registration.
    ASSERT_TRUE(TerminateProcess(probe.hProcess, 3));
    // Termination need not be complete when TerminateProcess returns; listing before the process
    // has ended could still show its registration.
    ASSERT_EQ(WaitForSingleObject(probe.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(probe.hProcess);
    CloseHandle(probe.hThread);
    EXPECT_TRUE(ListedNotifications().empty());
}

// A write sequence on the missed-call count, with an application
// notification whose window does not exist: which starts it makes.
using ValueWrite = std::variant<DWORD, std::u16string, std::monostate>;

struct StartCase {
    std::string name;
    std::optional<NOTIFICATIONCONDITION> condition;
    DWORD flags;
    // Each write: a DWORD, a text, or none to delete the value.
    std::vector<ValueWrite> writes;
    // The expected command lines, one for each start. ProbeStarts sorts what it finds, so a case
    // with differing lines must list them in sorted order.
    std::vector<std::u16string> starts;
    // Written before the registration is made.
    std::vector<ValueWrite> before = {};
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

// Only the pointer is stored, so the text must outlive the condition; the table passes string
// literals.
NOTIFICATIONCONDITION TextCondition(REG_COMPARISONTYPE comparison, const char16_t* target)
{
    NOTIFICATIONCONDITION condition{};
    condition.ctComparisonType = comparison;
    condition.TargetValue.psz = target;
    return condition;
}

// Must stay above StartCases, which copies it during static initialization in order of definition.
const std::u16string Name = u"Nimbrel.MissedCalls";
const std::monostate Deleted;

// In the first case 0 is not above 0, 1 starts the program, the second 1 is no change, 0 fails, 3
// starts it and the deletion does not: two starts. With mask 0x0F, 0x12 and 0x22 both give 2 and
// both start it, since the whole value changed, while 0x13 gives 3. Text comparisons ignore case,
// but a write that differs only in case still counts as a change.
const std::vector<StartCase> StartCases = {
    {"count above 0, once per change", DwordCondition(REG_CT_GREATER, 0xFFFFFFFF, 0), 0,
        {DWORD{0}, DWORD{1}, DWORD{1}, DWORD{0}, DWORD{3}, Deleted}, {Name, Name}},
    {"masked bits", DwordCondition(REG_CT_EQUAL, 0x0F, 2), 0, {DWORD{0x12}, DWORD{0x22}, DWORD{0x13}}, {Name, Name}},
    {"every change deleting too", std::nullopt, 0, {DWORD{1}, Deleted}, {Name, Name}},
    {"no name on the command line", std::nullopt, RNAF_NONAMEONCMDLINE, {DWORD{1}}, {u""}},
    {"text contains", TextCondition(REG_CT_CONTAINS, u"call"), 0,
        {std::u16string(u"Missed CALL"), std::u16string(u"Missed call"), std::u16string(u"none"), DWORD{1}}, {Name, Name}},
    // The value is a text when the registration is made: "equal" reads the
    // target as a text.
    {"text equal on a text value", TextCondition(REG_CT_EQUAL, u"Busy"), 0,
        {std::u16string(u"busy"), std::u16string(u"Idle"), std::u16string(u"BUSY")}, {Name, Name},
        {std::u16string(u"Idle")}},
    // What the value held before the registration is what the first write
    // is compared with.
    {"same value as before the registration", DwordCondition(REG_CT_GREATER, 0xFFFFFFFF, 0), 0, {DWORD{2}, DWORD{3}},
        {Name}, {DWORD{2}}},
};

class AppStartTest : public testing::TestWithParam<StartCase> {
protected:
    TempDevice device_;
};

// Writes on the calling thread, which WaitForChildrenToEnd needs because it looks only at that
// thread's children. A failed ASSERT leaves this helper, not the test that called it.
void Write(const ValueWrite& write)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(SN_PHONEMISSEDCALLS_ROOT, SN_PHONEMISSEDCALLS_PATH, 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The alternative held picks the value type. A text is stored with its terminator, so "none"
    // takes (4 + 1) * 2 = 10 bytes; the remaining alternative deletes the value, which must exist
    // by then.
    if (const auto* number = std::get_if<DWORD>(&write))
        EXPECT_EQ(RegSetValueExW(key, SN_PHONEMISSEDCALLS_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(number), 4),
            ERROR_SUCCESS);
    else if (const auto* text = std::get_if<std::u16string>(&write))
        EXPECT_EQ(RegSetValueExW(key, SN_PHONEMISSEDCALLS_VALUE, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                      static_cast<DWORD>((text->size() + 1) * 2)),
            ERROR_SUCCESS);
    else
        EXPECT_EQ(RegDeleteValueW(key, SN_PHONEMISSEDCALLS_VALUE), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_P(AppStartTest, StartsTheProgramForEachChangeThatMeetsTheCondition)
{
    const auto& c = GetParam();
    for (const auto& write : c.before)
        Write(write);
    // The parameter is const and the API wants a mutable pointer, hence the copy.
    auto condition = c.condition;
    ASSERT_EQ(NotifyApp(Name.c_str(), QuotedProbePath().c_str(), c.flags, condition ? &*condition : nullptr), S_OK);
    for (const auto& write : c.writes)
        Write(write);
    // Waiting for a number of files would return as soon as enough were there and miss a surplus
    // start; waiting for the children to end lets the comparison below catch too many as well as
    // too few.
    ASSERT_TRUE(WaitForChildrenToEnd());
    EXPECT_EQ(ProbeStarts(device_.FileSystem()), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Writes, AppStartTest, testing::ValuesIn(StartCases), NameOfCase());

TEST_F(NotificationTest, AWriteByAnotherProcessStartsTheProgram)
{
    auto greater = DwordCondition(REG_CT_GREATER, 0xFFFFFFFF, 0);
    ASSERT_EQ(NotifyApp(Name.c_str(), QuotedProbePath().c_str(), 0, &greater), S_OK);
    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", "+15550100199"}, &output), 0);
    // The write is made in the nimbrel-device child, so the probe is not a child of this thread
    // and only its file can be waited for.
    ASSERT_TRUE(WaitForProbeStarts(device_.FileSystem(), 1));
    EXPECT_EQ(ProbeStarts(device_.FileSystem()), std::vector<std::u16string>{Name});
}

TEST_F(NotificationTest, AStoppedRegistrationStartsNothing)
{
    ASSERT_EQ(NotifyApp(Name.c_str(), QuotedProbePath().c_str(), 0), S_OK);
    ASSERT_EQ(RegistryStopNotification(Name.c_str()), S_OK);
    Write(DWORD{1});
    // Without this wait, a wrongly started probe might not have written its file yet and the check
    // would pass.
    ASSERT_TRUE(WaitForChildrenToEnd());
    EXPECT_TRUE(ProbeStarts(device_.FileSystem()).empty());
}

}  // namespace
}  // namespace nimbrel::test
