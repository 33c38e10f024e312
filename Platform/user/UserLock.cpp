#include "user/UserLock.h"

namespace nimbrel::user {

std::mutex& UserMutex()
{
    // Never destroyed: threads still running at exit may take it after the
    // static objects of the process are gone.
    static auto* mutex = new std::mutex;
    return *mutex;
}

}  // namespace nimbrel::user
