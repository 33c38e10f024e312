// An event: signalled by SetEvent, unsignalled by ResetEvent; an auto-reset
// event also resets when it releases one waiter.
#pragma once

#include "kernel/KernelObject.h"

namespace nimbrel::kernel {

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool initialState) : manualReset_(manualReset), signalled_(initialState) {}

    bool Waitable() const override { return true; }
    bool IsSignalled() const override { return signalled_; }
    void Consume() override;

    void Set();
    void Reset();

private:
    const bool manualReset_;
    bool signalled_;  // guarded by the signal lock
};

}  // namespace nimbrel::kernel
