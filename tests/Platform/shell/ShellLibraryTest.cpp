// aygshell.so as programs reach it: loaded by name, its two functions
// resolved by ordinal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "windows.h"

#include "device/Config.h"
#include "device/DeviceDirectory.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Loads the shell library by name, calls two of its functions through ordinals, and checks what
// they answer. One group sets the device's capability bits and asks about masks. The other asks
// for the running instance of a window class, first within this process and then against a peer
// process that is started and killed. The second function hands out a lock as a handle: whoever
// holds it counts as the running instance, so a test has to close the handles it is given, and the
// order of taking, closing and killing decides each answer.
typedef DWORD(WINAPI* CapabilityFunction)(DWORD);
typedef HRESULT(WINAPI* FindInstanceFunction)(LPCWSTR, DWORD, HANDLE*, HWND*, BOOL*);

class ShellLibrary {
public:
    ShellLibrary() : module_(LoadLibraryW(u"aygshell")) {}
    ~ShellLibrary()
    {
        // A load that failed leaves null here, and there is nothing to free.
        if (module_)
            FreeLibrary(module_);
    }
    // A copy would free the same module a second time.
    ShellLibrary(const ShellLibrary&) = delete;
    ShellLibrary& operator=(const ShellLibrary&) = delete;

    CapabilityFunction Capability() const { return Ordinal<CapabilityFunction>(366); }
    FindInstanceFunction FindInstance() const { return Ordinal<FindInstanceFunction>(209); }

private:
    // Through the type that matches every function type, as callers of
    // GetProcAddressW do.
    template <typename Function>
    Function Ordinal(WORD ordinal) const
    {
        // The ordinal travels in the name argument as a small integer, which is what
        // MAKEINTRESOURCEW makes of it. The detour through void (*)() keeps the compiler from
        // warning about a cast between unrelated function types.
        return reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(GetProcAddressW(module_, MAKEINTRESOURCEW(ordinal))));
    }

    HMODULE module_;
};

struct Instance {
    // Starts as a failure, with the outputs cleared, so an S_OK or a non-null value seen later
    // must have come from the call.
    HRESULT result = E_FAIL;
    HANDLE handle = nullptr;
    HWND window = nullptr;
    BOOL found = FALSE;
};

// The caller owns the handle in the result and closes it; until then the class stays locked. When
// found is true the handle is null and nothing needs closing.
Instance Find(const ShellLibrary& shell, LPCWSTR className)
{
    Instance instance;
    instance.result = shell.FindInstance()(className, 0, &instance.handle, &instance.window, &instance.found);
    return instance;
}

// The expected answer is true when the device has all the bits of a mask that isn't zero. With the
// default setting 0x8200 is present, but 0x8001 is not, since bit 0x1 is missing; a mask of 0
// answers false.
struct CapabilityCase {
    std::string name;
    const char* configured;  // shell.capabilities, or null for the default
    DWORD mask;
    bool present;
};

void PrintTo(const CapabilityCase& c, std::ostream* out)
{
    *out << c.name;
}

class CapabilityTest : public ::testing::TestWithParam<CapabilityCase> {
protected:
    TempDevice device_;
};

TEST_P(CapabilityTest, AnswersWhetherTheDeviceHasEveryBitOfTheMask)
{
    const CapabilityCase& c = GetParam();
    // Written before the library is loaded, so the setting is in place whether it is read at load
    // time or at the call.
    if (c.configured)
        device::SetConfig("shell.capabilities", c.configured);
    ShellLibrary shell;
    ASSERT_NE(shell.Capability(), nullptr);
    // Any nonzero DWORD counts as yes, hence the comparison with 0 instead of with TRUE.
    EXPECT_EQ(shell.Capability()(c.mask) != 0, c.present);
}

INSTANTIATE_TEST_SUITE_P(Shell, CapabilityTest,
    ::testing::Values(CapabilityCase{"start_up_mask", nullptr, 0x8000, true},
        CapabilityCase{"unicode_mask", nullptr, 0x200, true},
        CapabilityCase{"both", nullptr, 0x8200, true},
        CapabilityCase{"absent_bit", nullptr, 0x1, false},
        CapabilityCase{"one_bit_absent", nullptr, 0x8001, false},
        CapabilityCase{"no_bits", nullptr, 0, false},
        CapabilityCase{"configured_without_start_up", "0x200", 0x8000, false},
        CapabilityCase{"configured_with_more", "0xFFFF", 0x8001, true}),
    NameOfCase());

class SingleInstanceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (window_)
            DestroyWindow(window_);
    }

    // A window of the class in this process, as a running program has.
    HWND MakeWindow(LPCWSTR className)
    {
        // The window is there to be found by its class, so default handling is enough, and without
        // WS_VISIBLE it isn't shown. window_ remembers a single window for TearDown, so call this
        // at most once in a test.
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, className, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        return window_;
    }

    // Members are built in this order and destroyed in reverse: the library is loaded after the
    // device exists and freed before the device goes.
    TempDevice device_;
    ShellLibrary shell_;
    HWND window_ = nullptr;
};

TEST_F(SingleInstanceTest, TheHandleHoldsTheLockUntilItIsClosed)
{
    // The lock is taken before any window exists, in the order a starting program would do it:
    // found is false, the handle is the lock, and there is no window to report.
    const Instance first = Find(shell_, u"NimbrelClass");
    ASSERT_EQ(first.result, S_OK);
    EXPECT_FALSE(first.found);
    EXPECT_NE(first.handle, nullptr);
    EXPECT_EQ(first.window, nullptr);

    const HWND window = MakeWindow(u"NimbrelClass");
    // Window classes compare without regard to case; so does the lock.
    const Instance second = Find(shell_, u"nimbrelCLASS");
    ASSERT_EQ(second.result, S_OK);
    EXPECT_TRUE(second.found);
    EXPECT_EQ(second.window, window);
    // The caller that comes second gets no handle, so it can't release the first one's lock.
    EXPECT_EQ(second.handle, nullptr);

    const Instance other = Find(shell_, u"OtherClass");
    EXPECT_FALSE(other.found) << "each class has its own lock";
    EXPECT_TRUE(CloseHandle(other.handle));

    ASSERT_TRUE(CloseHandle(first.handle));
    // The window made above still exists at this point, yet the answer is "not found": the lock
    // decides whether an instance is running, not the window.
    const Instance third = Find(shell_, u"NimbrelClass");
    EXPECT_FALSE(third.found);
    EXPECT_TRUE(CloseHandle(third.handle));
}

TEST_F(SingleInstanceTest, ClassNamesStayInsideTheRunFolder)
{
    // The class name below climbs two folders up, so a lock path built from it unchanged could
    // land here.
    const std::filesystem::path outside = device::Directory() / "escaped.lock";
    const Instance instance = Find(shell_, u"../../escaped");
    ASSERT_EQ(instance.result, S_OK);
    EXPECT_FALSE(instance.found);
    EXPECT_FALSE(std::filesystem::exists(outside));
    // The iterator doesn't descend into subfolders, so it looks for lock files lying directly in
    // the device's folder. The handle is still open, so the lock is held while this looks.
    for (const auto& entry : std::filesystem::directory_iterator(device::Directory()))
        EXPECT_NE(entry.path().extension(), ".lock") << entry.path();
    CloseHandle(instance.handle);
}

TEST_F(SingleInstanceTest, MissingArgumentsAreRefused)
{
    HANDLE handle = nullptr;
    HWND window = nullptr;
    BOOL found = FALSE;
    // Each call below spoils one argument and keeps the others valid, so the refusal can be put
    // down to that argument.
    const auto find = shell_.FindInstance();
    EXPECT_EQ(find(nullptr, 0, &handle, &window, &found), E_INVALIDARG);
    EXPECT_EQ(find(u"", 0, &handle, &window, &found), E_INVALIDARG);
    EXPECT_EQ(find(u"NimbrelClass", 0, nullptr, &window, &found), E_INVALIDARG);
    EXPECT_EQ(find(u"NimbrelClass", 0, &handle, nullptr, &found), E_INVALIDARG);
    EXPECT_EQ(find(u"NimbrelClass", 0, &handle, &window, nullptr), E_INVALIDARG);
}

// The test program with its standard output on a pipe.
class Peer {
public:
    explicit Peer(const std::string& className)
    {
        int fds[2];
        // Both members stay at -1. Line() then polls a negative descriptor, which poll ignores,
        // and gives up at the timeout.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        // Built before the fork, so the child has little left to do but redirect its output and
        // start the program.
        const std::string path = (BinDirectory() / "shell-instance-peer").string();
        pid_ = fork();
        if (pid_ == 0) {
            // The copy made by dup2 doesn't inherit O_CLOEXEC, so standard output survives execl
            // while both original pipe ends close.
            dup2(fds[1], STDOUT_FILENO);
            execl(path.c_str(), path.c_str(), className.c_str(), nullptr);
            // Reached when execl fails. _exit skips the exit handlers and buffered output copied
            // from the test process.
            _exit(127);
        }
        // While the parent kept this end open, read would not report the end of the output after
        // the peer had died.
        close(fds[1]);
        output_ = fds[0];
    }

    ~Peer()
    {
        Kill();
        if (output_ >= 0)
            close(output_);
    }

    // The first line the peer prints, waiting at most ten seconds for it.
    std::optional<std::string> Line()
    {
        std::string line;
        char c = 0;
        pollfd wait{output_, POLLIN, 0};
        // Reads byte by byte, so nothing after the newline is consumed. c keeps the last byte
        // read: "ready 42" with its newline gives "ready 42", but output that ends or stalls
        // before a newline gives nullopt and the partial text is dropped.
        while (poll(&wait, 1, 10000) == 1 && read(output_, &c, 1) == 1 && c != '\n')
            line += c;
        if (c != '\n')
            return std::nullopt;
        return line;
    }

    // Ends the peer as a crash would: its handles are never closed.
    void Kill()
    {
        // kill gives 0 and negative ids a wider meaning (-1 is every process it may signal), so
        // they must not get through.
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        // Waits until the process is really gone, so its lock has been released when Kill returns.
        // It also keeps a zombie from being left behind.
        waitpid(pid_, nullptr, 0);
        // Makes a second call harmless; the destructor calls Kill again after a test has done so.
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// Reads a word and a decimal handle value: for the word "ready", the line "ready 42" gives handle
// 42. Another word, or a number that can't be read, gives null.
HWND WindowOf(const std::string& line, const std::string& word)
{
    std::istringstream words(line);
    std::string first;
    unsigned long long hwnd = 0;
    words >> first >> hwnd;
    return first == word ? reinterpret_cast<HWND>(static_cast<ULONG_PTR>(hwnd)) : nullptr;
}

TEST_F(SingleInstanceTest, ASecondProcessFindsTheFirstUntilItDies)
{
    Peer first("ShellInstanceTest");
    // Also keeps the processes in step: the test goes on once the peer has reported its window.
    const auto ready = first.Line();
    ASSERT_TRUE(ready);
    const HWND window = WindowOf(*ready, "ready");
    ASSERT_NE(window, nullptr) << *ready;

    std::string output;
    // A second copy of the same program has to exit with 1 and print "found" with the first one's
    // window.
    EXPECT_EQ(RunProgram("shell-instance-peer", {"ShellInstanceTest"}, &output), 1);
    EXPECT_EQ(WindowOf(output, "found"), window) << output;
    // This process is a third party to the lock and must see the same window. Since the class is
    // found, there is no handle to close.
    const Instance here = Find(shell_, u"ShellInstanceTest");
    EXPECT_TRUE(here.found);
    EXPECT_EQ(here.window, window);

    first.Kill();
    const Instance after = Find(shell_, u"ShellInstanceTest");
    EXPECT_FALSE(after.found) << "a process that dies releases its lock";
    EXPECT_EQ(after.window, nullptr);
    CloseHandle(after.handle);
}

}  // namespace
}  // namespace nimbrel::test
