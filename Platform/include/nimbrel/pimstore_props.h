// Contacts: object ids and the property ids of a contact. Included by
// pimstore.h; the platform's own areas include it alone.
//
// A property id holds a property number in its high word and the value's
// type in its low word (CEVT_LPWSTR, 31, for the texts below). The ids at
// 0x18xx are not stored properties but groups of them, used to ask the
// contact chooser for "a number of any kind" or "an address a text message
// can go to".
#pragma once

#include "windef.h"

typedef DWORD CEOID;
typedef DWORD CEPROPID;

#define PIMPR_FILEAS ((CEPROPID)0x0080001F)
#define PIMPR_BUSINESS_TELEPHONE_NUMBER ((CEPROPID)0x0093001F)
#define PIMPR_HOME_TELEPHONE_NUMBER ((CEPROPID)0x0094001F)
#define PIMPR_MOBILE_TELEPHONE_NUMBER ((CEPROPID)0x0096001F)

// Any of the three telephone numbers.
#define PIMPR_ALL_PHONE ((CEPROPID)0x1800001F)
// The numbers a text message can be sent to: the mobile number.
#define PIMPR_ALL_TEXT_MESSAGING ((CEPROPID)0x1802001F)
