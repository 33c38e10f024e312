// The three folders of the SMS store that the program works with. The values
// are written into backup volumes, so they never change.
#pragma once

#include "windows.h"

enum class SmsFolder : DWORD {
    Inbox = 0,   // received texts
    Sent = 1,    // sent texts
    Drafts = 2,  // texts being created; new outgoing texts are made and submitted here
};

// Number of folders; kinds from 0 to SmsFolderCount - 1 name one.
constexpr DWORD SmsFolderCount = 3;
