// The requests that processes of the device send each other over the Unix
// socket each GUI process serves in run/. A request is a fixed header (a
// magic number, the request kind and the body's length) and a body; the
// answer is a status (0, or a platform error code) and a body. The user
// area serves window messages; other areas add kinds of their own.
#pragma once

#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "kernel/FileDescriptor.h"

namespace nimbrel::user {

constexpr std::uint32_t WireMagic = 0x5253554E;  // "NUSR"
constexpr std::uint32_t MaxWireBody = 16u << 20;

enum class RequestKind : std::uint32_t {
    SendMessage = 1,  // body: WindowMessage; answer: the LRESULT (8 bytes)
    PostMessage = 2,  // body: WindowMessage; answer: empty
    IsWindow = 3,     // body: the window handle (8 bytes); answer: empty
    // Kinds from 0x100 up belong to other areas (RegisterRequestHandler).
};

struct WindowMessage {
    std::uint64_t hwnd = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

std::string EncodeWindowMessage(const WindowMessage& message);
std::optional<WindowMessage> DecodeWindowMessage(std::string_view body);
std::string EncodeInt64(std::int64_t value);
std::optional<std::int64_t> DecodeInt64(std::string_view body);

// The socket of a process of the device, in run/.
std::string SocketPath(DWORD pid);
// The address of that socket. A path too long for sun_path is reached
// through a descriptor of the run folder, which `directory` keeps open until
// the socket is bound or connected; false when no address fits.
bool SocketAddress(DWORD pid, sockaddr_un& address, kernel::FileDescriptor& directory);

// Opens a connection to a process's socket; -1 when it serves none (it is
// not running).
int ConnectToProcess(DWORD pid);

bool WriteRequest(int fd, std::uint32_t kind, std::string_view body);
bool ReadRequest(int fd, std::uint32_t& kind, std::string& body);
bool WriteAnswer(int fd, std::uint32_t status, std::string_view body);
bool ReadAnswer(int fd, std::uint32_t& status, std::string& body);

}  // namespace nimbrel::user
