/*
 * Answers requests that other processes of the same user send over a Unix socket. EnsureRunning
 * binds the socket and starts a thread that accepts connections; each connection then gets a
 * detached thread in Serve, which reads requests one after another, finds the handler by kind and
 * writes its answer. The built-in handlers send or post messages to this process's windows or
 * check that one exists. mutex_ guards the handler table and the listening socket, but is not held
 * while a handler runs. SendProcessRequest is the client side.
 */
#include "user/ProcessServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "device/DeviceDirectory.h"
#include "kernel/FileDescriptor.h"
#include "user/MessageDelivery.h"
#include "user/RemoteWindows.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

// Only processes of the same user may reach the device's windows.
bool PeerIsSameUser(int fd)
{
    // The kernel recorded these credentials when the peer connected; the peer does not supply them
    // in its request.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

// Returns a listening descriptor that the caller owns, or -1.
int BindSocket(DWORD pid)
{
    kernel::FileDescriptor socketFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socketFd.Valid())
        return -1;
    // A socket file left by an ended process with the same pid would make bind fail, so it is
    // removed first.
    const std::string path = SocketPath(pid);
    ::unlink(path.c_str());
    sockaddr_un address;
    kernel::FileDescriptor directory;
    if (!SocketAddress(pid, address, directory))
        return -1;
    if (::bind(socketFd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return -1;
    ::chmod(path.c_str(), 0600);
    if (::listen(socketFd.Get(), 16) != 0)
        return -1;
    return socketFd.Release();
}

// A message another process sends or posts: well formed, for a window of
// this process, and one whose parameters mean the same in both processes.
// The error that refuses it, or 0.
DWORD CheckIncoming(std::string_view body, WindowMessage& message)
{
    const auto decoded = DecodeWindowMessage(body);
    if (!decoded)
        return ERROR_INVALID_PARAMETER;
    if (!IsLocalHandle(reinterpret_cast<HWND>(decoded->hwnd)))
        return ERROR_INVALID_WINDOW_HANDLE;
    if (!CrossesProcesses(decoded->message))
        return ERROR_MESSAGE_SYNC_ONLY;
    message = *decoded;
    return 0;
}

RequestAnswer ServeSend(std::string_view body)
{
    WindowMessage message;
    if (const DWORD error = CheckIncoming(body, message))
        return {error, {}};
    bool delivered = false;
    // Called without the user lock, since it waits for the window procedure. delivered tells a
    // window that answered 0 from one that no longer exists.
    const LRESULT result = Send(reinterpret_cast<HWND>(message.hwnd), message.message,
        static_cast<WPARAM>(message.wParam), static_cast<LPARAM>(message.lParam), &delivered);
    if (!delivered)
        return {ERROR_INVALID_WINDOW_HANDLE, {}};
    return {0, EncodeInt64(result)};
}

RequestAnswer ServePost(std::string_view body)
{
    WindowMessage message;
    if (const DWORD error = CheckIncoming(body, message))
        return {error, {}};
    Lock lock(UserMutex());
    if (!PostLocked(lock, reinterpret_cast<HWND>(message.hwnd), message.message,
            static_cast<WPARAM>(message.wParam), static_cast<LPARAM>(message.lParam)))
        return {ERROR_INVALID_WINDOW_HANDLE, {}};
    return {0, {}};
}

// The status is the whole answer: 0 if the window exists, otherwise the error; the body stays
// empty.
RequestAnswer ServeIsWindow(std::string_view body)
{
    const auto value = DecodeInt64(body);
    if (!value)
        return {ERROR_INVALID_PARAMETER, {}};
    const HWND hwnd = reinterpret_cast<HWND>(*value);
    Lock lock(UserMutex());
    if (!IsLocalHandle(hwnd) || !WindowTable::Get().Find(hwnd))
        return {ERROR_INVALID_WINDOW_HANDLE, {}};
    return {0, {}};
}

}  // namespace

ProcessServer& ProcessServer::Get()
{
    // Never destroyed, so the detached connection threads can keep using this pointer until the
    // process exits.
    static auto* server = new ProcessServer;
    return *server;
}

ProcessServer::ProcessServer()
{
    handlers_[static_cast<std::uint32_t>(RequestKind::SendMessage)] = std::make_shared<const RequestHandler>(ServeSend);
    handlers_[static_cast<std::uint32_t>(RequestKind::PostMessage)] = std::make_shared<const RequestHandler>(ServePost);
    handlers_[static_cast<std::uint32_t>(RequestKind::IsWindow)] = std::make_shared<const RequestHandler>(ServeIsWindow);
}

// Does nothing while the socket belongs to the current device. After a device change the old
// socket is stopped before a new one is bound; if binding fails, listen_ stays invalid and the
// next call tries again.
void ProcessServer::EnsureRunning()
{
    std::lock_guard lock(mutex_);
    if (listen_.Valid() && generation_ == device::Generation())
        return;
    Stop();
    generation_ = device::Generation();
    device::EnsureLayout();
    listen_ = kernel::FileDescriptor(BindSocket(static_cast<DWORD>(::getpid())));
    if (!listen_.Valid())
        return;
    acceptor_ = std::thread(&ProcessServer::AcceptLoop, this, listen_.Get());
}

// The caller holds mutex_. Waiting for the accepting thread under it cannot deadlock, because
// AcceptLoop never takes that mutex; the connection threads do, but they are not waited for.
void ProcessServer::Stop()
{
    if (!listen_.Valid())
        return;
    // Wakes the accepting thread, which then ends.
    ::shutdown(listen_.Get(), SHUT_RDWR);
    if (acceptor_.joinable())
        acceptor_.join();
    // Closed only after the thread has ended; otherwise the descriptor number could be reused
    // while accept4 still works on it.
    listen_ = kernel::FileDescriptor();
}

void ProcessServer::SetHandler(std::uint32_t kind, RequestHandler handler)
{
    std::lock_guard lock(mutex_);
    // Replaces an earlier handler of the same kind. A connection thread that is running the old
    // one holds its own shared pointer, so the old one lives until that call returns.
    handlers_[kind] = std::make_shared<const RequestHandler>(std::move(handler));
}

void ProcessServer::AcceptLoop(int listenFd)
{
    for (;;) {
        const int connection = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0 && errno == EINTR)
            continue;
        // The shutdown in Stop makes accept4 fail, and this return ends the thread.
        if (connection < 0)
            return;
        std::thread(&ProcessServer::Serve, this, connection).detach();
    }
}

void ProcessServer::Serve(int connectionFd)
{
    // Takes over the descriptor, so the connection is closed on every way out.
    kernel::FileDescriptor connection(connectionFd);
    if (!PeerIsSameUser(connection.Get()))
        return;
    std::uint32_t kind = 0;
    std::string body;
    while (ReadRequest(connection.Get(), kind, body)) {
        std::shared_ptr<const RequestHandler> handler;
        {
            std::lock_guard lock(mutex_);
            if (const auto it = handlers_.find(kind); it != handlers_.end())
                handler = it->second;
        }
        // The answer for a kind that has no handler; the connection stays open for further
        // requests.
        RequestAnswer answer{ERROR_NOT_SUPPORTED, {}};
        if (handler) {
            // An exception that left this detached thread would end the whole process, so it
            // becomes an error answer instead.
            try {
                answer = (*handler)(body);
            } catch (...) {
                answer = RequestAnswer{ERROR_INTERNAL_ERROR, {}};
            }
        }
        if (!WriteAnswer(connection.Get(), answer.status, answer.body))
            return;
    }
}

bool RegisterRequestHandler(std::uint32_t kind, RequestHandler handler)
{
    // 0x100 is the first kind accepted; 0xFF is refused, which keeps the built-in handlers from
    // being replaced.
    if (kind < 0x100 || !handler)
        return false;
    ProcessServer::Get().SetHandler(kind, std::move(handler));
    return true;
}

std::optional<RequestAnswer> SendProcessRequest(DWORD pid, std::uint32_t kind, std::string_view body)
{
    kernel::FileDescriptor connection(ConnectToProcess(pid));
    if (!connection.Valid() || !WriteRequest(connection.Get(), kind, body))
        return std::nullopt;
    RequestAnswer answer;
    // Nothing returned at this point does not mean nothing happened: the other process may have
    // carried out the request before the connection failed.
    if (!ReadAnswer(connection.Get(), answer.status, answer.body))
        return std::nullopt;
    return answer;
}

}  // namespace nimbrel::user
