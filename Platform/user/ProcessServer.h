// The socket server of this process in run/: a thread accepts connections
// and each connection is served on a thread of its own, so a send that
// takes long (a scheduled run handed over) holds up nothing else.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "kernel/FileDescriptor.h"
#include "user/ProcessRequests.h"
#include "user/Wire.h"

namespace nimbrel::user {

class ProcessServer {
public:
    static ProcessServer& Get();

    // Serves the current device's run/ (again after the device changed).
    void EnsureRunning();
    void SetHandler(std::uint32_t kind, RequestHandler handler);

private:
    ProcessServer();
    void Stop();
    void AcceptLoop(int listenFd);
    void Serve(int connectionFd);

    std::mutex mutex_;
    unsigned generation_ = 0;
    kernel::FileDescriptor listen_;
    std::thread acceptor_;
    std::map<std::uint32_t, std::shared_ptr<const RequestHandler>> handlers_;
};

}  // namespace nimbrel::user
