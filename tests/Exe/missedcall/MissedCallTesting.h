// What the missed-call suites share: the phone's record of the last caller,
// the transport's log of sent texts, the platform's registration of the
// missed-call notification, and the replies-on settings a test starts from.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "notify/Registration.h"
#include "windows.h"

namespace nimbrel::test {

constexpr LPCWSTR NotificationName = u"Nimbrel.MissedCalls";
constexpr LPCWSTR ReplyText = u"Sorry, in a meeting. Call you at five.";

// The four values under HKLM\System\State\Phone; a value left empty here is
// removed, as on a phone that never recorded it.
struct CallerState {
    std::optional<DWORD> oid;
    std::optional<std::u16string> name;
    std::optional<DWORD> property;
    std::optional<std::u16string> number;
};
void StoreCaller(const CallerState& caller);

// A text the transport sent: the recipient's name and number and the text.
struct SentReply {
    std::u16string name;
    std::u16string number;
    std::u16string text;
    bool operator==(const SentReply&) const = default;
};
std::vector<SentReply> SentReplies();

// The platform's registration under NotificationName, if any.
std::optional<notify::Registration> MissedCallRegistration();

// Stores the settings of replies switched on with ReplyText, the warning
// period and the caller mode, for the next load.
void StoreRepliesOn(DWORD warnSeconds, DWORD mode);

// Handles the thread's messages until the quit message or until `bound` has
// passed; the quit code, or none.
std::optional<int> RunUntilQuit(std::chrono::milliseconds bound = std::chrono::seconds(20));

}  // namespace nimbrel::test
