// The registry observer that makes notifications work: installed when the
// platform library loads, it is told of every value this process writes or
// deletes, and delivers the registrations in device.db whose conditions the
// change meets. Every process of the device does this for its own writes,
// so a write by any process is noticed.
#include "device/DeviceError.h"
#include "notify/Delivery.h"
#include "notify/RegistrationStore.h"
#include "registry/RegistryObserver.h"

namespace nimbrel::notify {
namespace {

void OnValueChanged(registry::Root root, std::u16string_view keyPath, std::u16string_view valueName)
{
    try {
        const WatchedValue value{root, std::u16string(keyPath), std::u16string(valueName)};
        // Most writes touch values that nobody watches: one indexed look-up
        // and nothing else for them.
        if (!IsWatched(value))
            return;
        for (const auto& firing : CollectFirings(value))
            Deliver(firing);
    } catch (...) {
        // The write itself succeeded; a notification that cannot be
        // evaluated is lost rather than failing the writer.
    }
}

[[maybe_unused]] const registry::ObserverId installed = registry::AddRegistryObserver(OnValueChanged);

}  // namespace
}  // namespace nimbrel::notify
