#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "windows.h"

#include "ScriptedWindow.h"
#include "device/DeviceDirectory.h"
#include "support/TempDevice.h"
#include "user/ProcessRequests.h"

namespace nimbrel::test {
namespace {

// A user-peer process with its standard output on a pipe.
class Peer {
public:
    Peer(const std::string& className, const std::string& title)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const std::string path = (BinDirectory() / "user-peer").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            execl(path.c_str(), path.c_str(), className.c_str(), title.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        output_ = fds[0];
        // Waits for the line the peer prints once its window is up (or for
        // the end of its output when it fails).
        std::string line;
        char c;
        while (read(output_, &c, 1) == 1 && c != '\n')
            line += c;
        std::istringstream words(line);
        std::string ready;
        unsigned long long hwnd = 0;
        words >> ready >> hwnd >> registered_;
        if (ready == "ready")
            hwnd_ = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(hwnd));
    }

    ~Peer()
    {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (output_ >= 0)
            close(output_);
    }

    int Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    HWND Window() const { return hwnd_; }
    UINT Registered() const { return registered_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool waited_ = false;
    HWND hwnd_ = nullptr;
    UINT registered_ = 0;
};

class ProcessTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyThreadWindows(); }

    TempDevice device_;
    MessageLog log_;
    ScriptStore Script{&log_};
};

TEST_F(ProcessTest, WindowsAreFoundAndServedAcrossProcesses)
{
    Peer peer("PeerClass", "Peer Title");
    ASSERT_NE(peer.Window(), nullptr);
    EXPECT_EQ(FindWindowW(u"PeerClass", u"Peer Title"), peer.Window());
    EXPECT_EQ(FindWindowW(u"peerclass", nullptr), peer.Window());
    EXPECT_EQ(FindWindowW(u"PeerClass", u"Other Title"), nullptr);
    EXPECT_TRUE(IsWindow(peer.Window()));

    // Both integer parameters arrive and the result comes back.
    EXPECT_EQ(SendMessageW(peer.Window(), WM_USER + 1, 2, 40), 42);

    // While this thread waits, it serves what the peer sends to its windows.
    WindowScript& script = Script(true, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 3)
            return 21;
        return std::nullopt;
    });
    const HWND mine = CreateScripted(&script, WS_POPUP);
    EXPECT_EQ(SendMessageW(peer.Window(), WM_USER + 2, reinterpret_cast<WPARAM>(mine), 0), 42);
    EXPECT_EQ(log_.Of({WM_USER + 3}).size(), 1u);

    // A message that carries a pointer does not cross.
    EXPECT_EQ(SendMessageW(peer.Window(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x")), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MESSAGE_SYNC_ONLY));

    // The peer lists its window for automation too.
    bool listed = false;
    for (const auto& process : user::DeviceProcesses(false)) {
        for (const auto& window : process.windows)
            listed = listed || (window.hwnd == peer.Window() && window.title == u"Peer Title" && window.visible);
    }
    EXPECT_TRUE(listed);

    // Closed the platform's way, the peer ends with its quit code.
    ASSERT_TRUE(PostMessageW(peer.Window(), WM_CLOSE, 0, 0));
    EXPECT_EQ(peer.Wait(), 18);
}

TEST_F(ProcessTest, RegisteredMessageIdsAgreeAcrossProcesses)
{
    const UINT first = RegisterWindowMessageW(u"Nimbrel.Other");
    EXPECT_GE(first, 0xC000u);
    Peer peer("PeerClass", "Peer");
    ASSERT_NE(peer.Window(), nullptr);
    EXPECT_EQ(RegisterWindowMessageW(u"NIMBREL.PEERTEST"), peer.Registered());
    EXPECT_NE(peer.Registered(), first);
    EXPECT_EQ(SendMessageW(peer.Window(), peer.Registered(), 0, 0), LRESULT(peer.Registered()));
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
}

TEST_F(ProcessTest, SendsToEndedProcessesFailAtOnce)
{
    Peer peer("PeerClass", "Short-lived");
    ASSERT_NE(peer.Window(), nullptr);
    const HWND window = peer.Window();
    // The peer ends while handling the send: the sender is released.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(window, WM_USER + 4, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(peer.Wait(), 3);

    // Its entry is ignored and its handle refused.
    EXPECT_EQ(FindWindowW(u"PeerClass", u"Short-lived"), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SendMessageW(window, WM_USER + 1, 1, 1), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageW(window, WM_USER + 1, 1, 1));
}

TEST_F(ProcessTest, OtherAreasAddRequestKinds)
{
    ASSERT_TRUE(user::RegisterRequestHandler(0x1234, [](std::string_view body) {
        return user::RequestAnswer{0, "echo:" + std::string(body)};
    }));
    EXPECT_FALSE(user::RegisterRequestHandler(3, [](std::string_view) { return user::RequestAnswer{}; }));
    user::ServeProcessRequests();
    const auto answer = user::SendProcessRequest(static_cast<DWORD>(getpid()), 0x1234, "hello");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0u);
    EXPECT_EQ(answer->body, "echo:hello");
    const auto unknown = user::SendProcessRequest(static_cast<DWORD>(getpid()), 0x999, "");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, DWORD(ERROR_NOT_SUPPORTED));
}

TEST_F(ProcessTest, RequestsReachAProcessOfADeviceWithALongPath)
{
    // Too long for a socket address: the socket is reached through a
    // descriptor of the run folder, by the server and the client alike.
    const std::filesystem::path deep = device_.Path() / std::string(120, 'd');
    std::filesystem::create_directories(deep);
    device::SetDirectory(deep);
    ASSERT_GE((deep / "run").string().size(), sizeof(sockaddr_un{}.sun_path));
    ASSERT_TRUE(user::RegisterRequestHandler(0x1235, [](std::string_view body) {
        return user::RequestAnswer{0, "far:" + std::string(body)};
    }));
    user::ServeProcessRequests();
    const auto answer = user::SendProcessRequest(static_cast<DWORD>(getpid()), 0x1235, "hello");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "far:hello");
}

}  // namespace
}  // namespace nimbrel::test
