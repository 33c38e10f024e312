/*
 * Builds and parses the frames that processes exchange over Unix stream sockets, and finds the
 * socket of a given process. Requests and answers share one frame: three 32-bit words (magic, kind
 * or status, body length) and then the body, all in host byte order, since both ends run on the
 * same machine. A client calls ConnectToProcess, WriteRequest and ReadAnswer; the serving side
 * uses ReadRequest and WriteAnswer. After a failed read or write the stream may stand in the
 * middle of a frame, so the connection is of no further use.
 */
#include "user/Wire.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device/DeviceDirectory.h"
#include "kernel/FileDescriptor.h"

namespace nimbrel::user {
namespace {

using kernel::ReadAll;

// Copies the raw bytes of the value, so T must be trivially copyable.
template <typename T>
void Append(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Cuts a value off the front of the view; on short input both the view and the value stay as they
// were.
template <typename T>
bool Take(std::string_view& in, T& value)
{
    if (in.size() < sizeof value)
        return false;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that could
        // end the process. send may take only a part: of 40 bytes it may accept 25, and the loop
        // then sends the other 15.
        const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteFrame(int fd, std::uint32_t first, std::uint32_t second, std::string_view body)
{
    // Checked before anything is sent, so a refused body leaves the stream intact.
    if (body.size() > MaxWireBody)
        return false;
    std::string frame;
    Append(frame, first);
    Append(frame, second);
    Append(frame, static_cast<std::uint32_t>(body.size()));
    frame.append(body);
    return WriteAll(fd, frame.data(), frame.size());
}

bool ReadBody(int fd, std::uint32_t length, std::string& body)
{
    // The length comes from the peer, so it is checked before the buffer grows to it.
    if (length > MaxWireBody)
        return false;
    body.resize(length);
    return length == 0 || ReadAll(fd, body.data(), length);
}

}  // namespace

std::string EncodeWindowMessage(const WindowMessage& message)
{
    // Written field by field, without struct padding: 8 + 4 + 8 + 8 = 28 bytes, in the order
    // DecodeWindowMessage takes them.
    std::string body;
    Append(body, message.hwnd);
    Append(body, message.message);
    Append(body, message.wParam);
    Append(body, message.lParam);
    return body;
}

std::optional<WindowMessage> DecodeWindowMessage(std::string_view body)
{
    WindowMessage message;
    // Left-over bytes are refused like missing ones, so only a body of exactly 28 bytes decodes.
    if (!Take(body, message.hwnd) || !Take(body, message.message) || !Take(body, message.wParam) ||
        !Take(body, message.lParam) || !body.empty())
        return std::nullopt;
    return message;
}

std::string EncodeInt64(std::int64_t value)
{
    std::string body;
    Append(body, value);
    return body;
}

std::optional<std::int64_t> DecodeInt64(std::string_view body)
{
    std::int64_t value;
    if (!Take(body, value) || !body.empty())
        return std::nullopt;
    return value;
}

std::string SocketPath(DWORD pid)
{
    return (device::RunDirectory() / ("user-" + std::to_string(pid) + ".sock")).string();
}

bool SocketAddress(DWORD pid, sockaddr_un& address, kernel::FileDescriptor& directory)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::string target = SocketPath(pid);
    // An equal length is too long as well, because the terminating zero is copied too.
    if (target.size() >= sizeof address.sun_path) {
        // A long device path is reached through the run folder's descriptor.
        directory = kernel::FileDescriptor(::open(device::RunDirectory().c_str(), O_PATH | O_CLOEXEC));
        if (!directory.Valid())
            return false;
        target = "/proc/self/fd/" + std::to_string(directory.Get()) + "/user-" + std::to_string(pid) + ".sock";
        if (target.size() >= sizeof address.sun_path)
            return false;
    }
    std::memcpy(address.sun_path, target.c_str(), target.size() + 1);
    return true;
}

int ConnectToProcess(DWORD pid)
{
    kernel::FileDescriptor socketFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socketFd.Valid())
        return -1;
    sockaddr_un address;
    // Has to stay open until connect returns, as the address may lead through this descriptor's
    // number in /proc/self/fd.
    kernel::FileDescriptor directory;
    if (!SocketAddress(pid, address, directory))
        return -1;
    if (::connect(socketFd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return socketFd.Release();
}

bool WriteRequest(int fd, std::uint32_t kind, std::string_view body)
{
    return WriteFrame(fd, WireMagic, kind, body);
}

bool ReadRequest(int fd, std::uint32_t& kind, std::string& body)
{
    std::uint32_t header[3];
    if (!ReadAll(fd, header, sizeof header) || header[0] != WireMagic)
        return false;
    // Already set when the body then fails to read, so callers must go by the return value.
    kind = header[1];
    return ReadBody(fd, header[2], body);
}

bool WriteAnswer(int fd, std::uint32_t status, std::string_view body)
{
    return WriteFrame(fd, WireMagic, status, body);
}

bool ReadAnswer(int fd, std::uint32_t& status, std::string& body)
{
    std::uint32_t header[3];
    if (!ReadAll(fd, header, sizeof header) || header[0] != WireMagic)
        return false;
    status = header[1];
    return ReadBody(fd, header[2], body);
}

}  // namespace nimbrel::user
