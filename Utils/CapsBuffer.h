// A zero-filled buffer for one of the telephony capability structures, whose
// first field is its total size: the fixed part followed by the texts the
// platform writes after it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "tapi.h"

class CapsBuffer {
public:
    // Replaces the buffer with a zero-filled one of `bytes` bytes (at least a
    // DWORD) whose total size field says so; false without memory, the
    // buffer then empty.
    bool Allocate(DWORD bytes);

    DWORD Size() const { return size_; }

    // The structure at the start of the buffer, its total size entered again
    // for the next read.
    template <typename Caps>
    Caps* ForRead()
    {
        if (size_ < sizeof(Caps))
            return nullptr;
        auto* caps = reinterpret_cast<Caps*>(words_.get());
        caps->dwTotalSize = size_;
        return caps;
    }

    template <typename Caps>
    const Caps* As() const
    {
        if (size_ < sizeof(Caps))
            return nullptr;
        return reinterpret_cast<const Caps*>(words_.get());
    }

    // A text of the variable part by its offset and size in bytes, without
    // its terminator; empty when the platform left none or it lies outside
    // the buffer.
    std::u16string_view Text(DWORD offset, DWORD bytes) const;

private:
    // In DWORDs, so that the structures are aligned.
    std::unique_ptr<DWORD[]> words_;
    DWORD size_ = 0;
};
