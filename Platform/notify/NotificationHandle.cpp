/*
 * Ties a registration id to the device generation read at construction, so a later change of
 * device shows.
 */
#include "notify/NotificationHandle.h"

#include "device/DeviceDirectory.h"

namespace nimbrel::notify {

NotificationHandle::NotificationHandle(std::int64_t registration)
    : registration_(registration), generation_(device::Generation())
{
}

bool NotificationHandle::OnCurrentDevice() const
{
    return generation_ == device::Generation();
}

}  // namespace nimbrel::notify
