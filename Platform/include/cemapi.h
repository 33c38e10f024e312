// The device's messaging API: the stores, folders, tables and messages of
// mapidefs.h and mapix.h, the device's own store properties, and the
// functions of the messaging application (composer, synchronisation,
// account switch).
#pragma once

#include "windef.h"

#include "mapicode.h"
#include "mapidefs.h"
#include "mapiguid.h"
#include "mapitags.h"
#include "mapiutil.h"
#include "mapix.h"

// Store properties that give the entry ids of the device's Inbox and Drafts.
#define PR_CE_IPM_DRAFTS_ENTRYID PROP_TAG(PT_BINARY, 0x8104)
#define PR_CE_IPM_INBOX_ENTRYID PROP_TAG(PT_BINARY, 0x8106)

// PR_MSG_STATUS: the kind of message, for the messaging application.
#define MSGSTATUS_RECTYPE_SMTP ((ULONG)0x00020000)
#define MSGSTATUS_RECTYPE_SMS ((ULONG)0x00040000)

// What a MAILCOMPOSEFIELDS account names.
#define MCF_ACCOUNT_IS_NAME ((DWORD)0x00000001)
#define MCF_ACCOUNT_IS_TRANSPORT ((DWORD)0x00000002)

// The composer's fields; cbSize must be sizeof(MAILCOMPOSEFIELDS). Any text
// may be null.
typedef struct MAILCOMPOSEFIELDS {
    UINT cbSize;
    DWORD dwFlags;             // MCF_ACCOUNT_IS_NAME or MCF_ACCOUNT_IS_TRANSPORT
    LPCWSTR pszTo;             // recipients, separated by ';'
    LPCWSTR pszCc;
    LPCWSTR pszBcc;
    LPCWSTR pszSubject;
    LPCWSTR pszBody;
    LPCWSTR* pszAttachments;   // cAttachments file paths
    UINT cAttachments;
    LPCWSTR pszAccount;        // an account name or a transport name, as dwFlags says
    PVOID pvReserved;          // null
} MAILCOMPOSEFIELDS, *LPMAILCOMPOSEFIELDS;

// MailSyncMessages flags.
#define MCSF_CLEAR_ERRORS ((DWORD)0x00000001)      // retry messages that failed before
#define MCSF_SEND ((DWORD)0x00000002)              // send what was submitted
#define MCSF_RECEIVE ((DWORD)0x00000004)           // fetch new messages
#define MCSF_UPDATE_FOLDERS ((DWORD)0x00000008)    // bring the folders up to date

// Opens the messaging application's composer with the fields. The request is
// recorded for the device; E_INVALIDARG for a missing structure, a wrong
// cbSize or attachments without paths, MAPI_E_NOT_FOUND for an account the
// device does not have.
STDAPI MailComposeMessage(MAILCOMPOSEFIELDS* pMailComposeFields);

// Asks the account's transport to synchronise now: the SMS transport sends
// every message submitted to it. S_OK when the synchronisation ran (a message
// that could not be sent stays in Drafts with its error), MAPI_E_NOT_FOUND for
// an account the device does not have, E_INVALIDARG for no account.
STDAPI MailSyncMessages(LPCWSTR pszAccount, DWORD dwFlags);

// Shows the messaging application with the account's folders (flags as in
// MAILCOMPOSEFIELDS). The request is recorded for the device.
STDAPI MailSwitchToAccount(LPCWSTR pszAccount, DWORD dwFlags);
