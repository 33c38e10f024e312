// The messaging application's functions: the composer, the synchronisation
// of an account and the switch to an account. The composer and the switch
// are requests to the platform's own application: they are recorded for the
// device (`nimbrel-device requests`).
#include "cemapi.h"

#include <nlohmann/json.hpp>

#include "device/Requests.h"
#include "kernel/Unicode.h"
#include "mapi/ApiGuard.h"
#include "mapi/StoreData.h"
#include "mapi/Transport.h"

namespace {

using nimbrel::mapi::FindAccount;
using nimbrel::mapi::Guarded;

nlohmann::json TextField(LPCWSTR text)
{
    if (!text)
        return nullptr;
    return nimbrel::kernel::ToUtf8(text);
}

// The account a name or transport name stands for; an account named without
// saying which names the account itself.
bool KnownAccount(LPCWSTR account, DWORD flags)
{
    const bool byTransport = (flags & MCF_ACCOUNT_IS_TRANSPORT) != 0;
    return FindAccount(account, byTransport).has_value();
}

}  // namespace

HRESULT MailComposeMessage(MAILCOMPOSEFIELDS* pMailComposeFields)
{
    return Guarded([&]() -> HRESULT {
        const MAILCOMPOSEFIELDS* fields = pMailComposeFields;
        if (!fields || fields->cbSize != sizeof(MAILCOMPOSEFIELDS))
            return E_INVALIDARG;
        if (fields->cAttachments && !fields->pszAttachments)
            return E_INVALIDARG;
        nlohmann::json attachments = nlohmann::json::array();
        for (UINT i = 0; i < fields->cAttachments; ++i) {
            if (!fields->pszAttachments[i])
                return E_INVALIDARG;
            attachments.push_back(TextField(fields->pszAttachments[i]));
        }
        if (fields->pszAccount && !KnownAccount(fields->pszAccount, fields->dwFlags))
            return MAPI_E_NOT_FOUND;
        // FIXME: with a display attached the platform's composer screen opens
        // for the request; the platform has no such screen yet.
        nimbrel::device::RecordRequest("compose", {
            {"dwFlags", fields->dwFlags},
            {"pszTo", TextField(fields->pszTo)},
            {"pszCc", TextField(fields->pszCc)},
            {"pszBcc", TextField(fields->pszBcc)},
            {"pszSubject", TextField(fields->pszSubject)},
            {"pszBody", TextField(fields->pszBody)},
            {"pszAttachments", attachments},
            {"cAttachments", fields->cAttachments},
            {"pszAccount", TextField(fields->pszAccount)},
        });
        return S_OK;
    });
}

HRESULT MailSyncMessages(LPCWSTR pszAccount, DWORD dwFlags)
{
    return Guarded([&]() -> HRESULT {
        if (!pszAccount)
            return E_INVALIDARG;
        const auto account = FindAccount(pszAccount, false);
        if (!account)
            return MAPI_E_NOT_FOUND;
        if (account->id == nimbrel::mapi::SmsStoreId)
            nimbrel::mapi::RunSmsTransport((dwFlags & MCSF_CLEAR_ERRORS) != 0);
        // The e-mail account has no network on this device: its
        // synchronisation has nothing to send or to fetch.
        return S_OK;
    });
}

HRESULT MailSwitchToAccount(LPCWSTR pszAccount, DWORD dwFlags)
{
    return Guarded([&]() -> HRESULT {
        if (!pszAccount)
            return E_INVALIDARG;
        if (!KnownAccount(pszAccount, dwFlags))
            return MAPI_E_NOT_FOUND;
        // FIXME: with a display attached the messaging application's screen
        // shows the account's folders; the platform has no such screen yet.
        nimbrel::device::RecordRequest("switch-account", {
            {"pszAccount", TextField(pszAccount)},
            {"dwFlags", dwFlags},
        });
        return S_OK;
    });
}
