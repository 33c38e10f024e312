// Helpers of the telephony suites: a session that is shut down at the end,
// and the capability texts read the way a program reads them (grow the
// buffer to dwNeededSize and ask again).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tapi.h"

namespace nimbrel::test {

class LineSession {
public:
    LineSession()
    {
        LINEINITIALIZEEXPARAMS params{};
        params.dwTotalSize = sizeof(params);
        params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
        DWORD version = TAPI_CURRENT_VERSION;
        result_ = lineInitializeEx(&app_, nullptr, nullptr, u"test", &count_, &version, &params);
        event_ = params.Handles.hEvent;
    }
    ~LineSession()
    {
        if (app_)
            lineShutdown(app_);
    }
    LineSession(const LineSession&) = delete;
    LineSession& operator=(const LineSession&) = delete;

    LONG Result() const { return result_; }
    HLINEAPP App() const { return app_; }
    DWORD Count() const { return count_; }
    HANDLE Event() const { return event_; }
    void Shutdown()
    {
        ASSERT_EQ(lineShutdown(app_), 0);
        app_ = nullptr;
    }

private:
    HLINEAPP app_ = nullptr;
    DWORD count_ = 0;
    HANDLE event_ = nullptr;
    LONG result_ = 0;
};

// A capability structure in a byte buffer that starts at the fixed size.
template <typename Caps>
std::vector<DWORD> CapsBuffer(std::size_t bytes = sizeof(Caps))
{
    std::vector<DWORD> buffer((bytes + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    reinterpret_cast<Caps*>(buffer.data())->dwTotalSize = static_cast<DWORD>(bytes);
    return buffer;
}

// The text at offset/size of a capability structure; empty for size 0.
inline std::u16string CapsText(const void* caps, DWORD offset, DWORD size)
{
    if (size == 0)
        return {};
    const auto* start = reinterpret_cast<const char16_t*>(static_cast<const BYTE*>(caps) + offset);
    std::u16string text(start, size / sizeof(char16_t));
    EXPECT_EQ(text.back(), u'\0') << "a capability text ends with its terminator";
    text.pop_back();
    return text;
}

}  // namespace nimbrel::test
