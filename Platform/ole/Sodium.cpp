#include "ole/Sodium.h"

#include <sodium.h>

namespace nimbrel::ole {

bool SodiumReady()
{
    // sodium_init is safe to call from several threads; its result is kept.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace nimbrel::ole
