/*
 * Changes an event's signalled state under the signal lock; Set announces the change once the lock
 * is released, Consume takes no lock itself.
 */
#include "kernel/EventObject.h"

#include "kernel/Signals.h"

namespace nimbrel::kernel {

void EventObject::Consume()
{
    if (!manualReset_)
        signalled_ = false;
}

void EventObject::Set()
{
    {
        auto lock = LockSignals();
        signalled_ = true;
    }
    SignalsChanged();
}

void EventObject::Reset()
{
    auto lock = LockSignals();
    signalled_ = false;
}

}  // namespace nimbrel::kernel
