// The SMS transport: it sends the messages submitted in the "SMS" store
// when the account is synchronised (MailSyncMessages) and moves each sent
// message to Sent Items. Each text that leaves the device is written to the
// transport's log, one entry per recipient, which `nimbrel-device sms sent`
// reads. A message without a recipient cannot be sent: it stays in its
// folder with MAPI_E_NO_RECIPIENTS as its transport error and is tried again
// only when it is submitted again or a synchronisation asks to clear errors.
//
// Runs in the process that synchronises; one write transaction per run, so
// two processes that synchronise at once send every message once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel::mapi {

// The named property (PS_MAPI, a string name) that marks a text to be sent
// in UCS-2; a boolean.
constexpr const char16_t* UnicodeMarkerName = u"SMS:Unicode";

struct SentText {
    std::int64_t message = 0;
    std::u16string number;
    std::u16string name;
    std::u16string text;
    bool unicode = false;
    std::int64_t timeUtcMicros = 0;
};

struct TransportRun {
    int sent = 0;
    int failed = 0;
};

// Sends what is waiting; with retryFailed also the messages that failed
// before. Throws device::DeviceError when device.db fails.
TransportRun RunSmsTransport(bool retryFailed);

// The transport's log, oldest first.
std::vector<SentText> ListSentTexts();

}  // namespace nimbrel::mapi
