// The event of a telephony session, set while line messages wait for the
// application. The device places and offers no calls through telephony, so
// no message is ever queued and the event stays clear: waiting on it behaves
// as waiting on any clear event (a timed wait runs out, an INFINITE wait
// never ends).
#pragma once

#include <condition_variable>
#include <mutex>

#include "kernel/KernelObject.h"

namespace nimbrel::tapi {

class LineEvent : public kernel::KernelObject {
public:
    bool Waitable() const override { return true; }
    bool Wait(DWORD timeoutMs) override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

}  // namespace nimbrel::tapi
