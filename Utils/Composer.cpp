// The messaging application's composers: an e-mail (to the vendor's support,
// with a prepared text, or with anything the caller gives) and a text message.
#include "Exports.h"

#include "cemapi.h"

#include "WaitCursor.h"

#if !defined(NIMBREL_SUPPORT_NAME) || !defined(NIMBREL_SUPPORT_ADDRESS)
#error "the build defines the vendor's support contact (cmake/NimbrelConfig.cmake)"
#endif

namespace {

// The support contact as a recipient: display name, a blank and the address
// in angle brackets.
constexpr LPCWSTR SupportRecipient = u"" NIMBREL_SUPPORT_NAME " <" NIMBREL_SUPPORT_ADDRESS ">";

// The e-mail account and the transport of text messages.
constexpr LPCWSTR MailAccount = u"ActiveSync";
constexpr LPCWSTR SmsTransport = u"SMS";

}  // namespace

HRESULT WINAPI ComposeSupportMail(LPCWSTR subject)
{
    return ComposeMail(SupportRecipient, subject, nullptr, nullptr, 0);
}

HRESULT WINAPI ComposeMailWithText(LPCWSTR subject, LPCWSTR body)
{
    return ComposeMail(nullptr, subject, body, nullptr, 0);
}

HRESULT WINAPI ComposeSms(LPCWSTR recipient)
{
    MAILCOMPOSEFIELDS fields{};
    fields.cbSize = sizeof(fields);
    fields.dwFlags = MCF_ACCOUNT_IS_TRANSPORT;
    fields.pszTo = recipient;
    fields.pszAccount = SmsTransport;
    return MailComposeMessage(&fields);
}

HRESULT WINAPI ComposeMail(
    LPCWSTR recipient, LPCWSTR subject, LPCWSTR body, LPCWSTR* attachmentPaths, UINT attachmentCount)
{
    // Opening the composer takes a moment on the device.
    WaitCursor waiting;
    MAILCOMPOSEFIELDS fields{};
    fields.cbSize = sizeof(fields);
    fields.dwFlags = MCF_ACCOUNT_IS_NAME;
    fields.pszTo = recipient;
    fields.pszSubject = subject;
    fields.pszBody = body;
    fields.pszAttachments = attachmentPaths;
    fields.cAttachments = attachmentCount;
    fields.pszAccount = MailAccount;
    return MailComposeMessage(&fields);
}
