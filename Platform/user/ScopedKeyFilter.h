// Owns one key filter (Keyboard.h) for an object that watches the keys while
// it is on the screen: the filter is removed when it is replaced, reset or
// when the holder goes.
#pragma once

#include <utility>

#include "user/Keyboard.h"

namespace nimbrel::user {

class ScopedKeyFilter {
public:
    ScopedKeyFilter() = default;
    ~ScopedKeyFilter() { Reset(); }
    ScopedKeyFilter(const ScopedKeyFilter&) = delete;
    ScopedKeyFilter& operator=(const ScopedKeyFilter&) = delete;

    void Set(KeyFilter filter)
    {
        Reset();
        cookie_ = AddKeyFilter(std::move(filter));
    }

    void Reset()
    {
        if (cookie_ == 0)
            return;
        RemoveKeyFilter(cookie_);
        cookie_ = 0;
    }

private:
    int cookie_ = 0;  // AddKeyFilter's cookies start at 1
};

}  // namespace nimbrel::user
