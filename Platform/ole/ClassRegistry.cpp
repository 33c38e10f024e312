#include "ole/ClassRegistry.h"

#include <cstring>
#include <map>
#include <mutex>

namespace nimbrel::ole {
namespace {

struct GuidLess {
    bool operator()(const CLSID& a, const CLSID& b) const { return std::memcmp(&a, &b, sizeof(CLSID)) < 0; }
};

struct Registry {
    std::mutex mutex;
    std::map<CLSID, ClassFactory, GuidLess> factories;
};

// Areas register from their start-up code, whose order is not fixed, so the
// registry is made on first use.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterClassFactory(const CLSID& clsid, ClassFactory factory)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories[clsid] = std::move(factory);
}

void UnregisterClassFactory(const CLSID& clsid)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories.erase(clsid);
}

ClassFactory FindClassFactory(const CLSID& clsid)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.factories.find(clsid);
    return found == registry.factories.end() ? ClassFactory() : found->second;
}

}  // namespace nimbrel::ole
