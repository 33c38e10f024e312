// Interface ids of the messaging API and the property sets of named
// properties.
#pragma once

#include "windef.h"

EXTERN_C NIMBREL_API const IID IID_IMAPISession;
EXTERN_C NIMBREL_API const IID IID_IMAPITable;
EXTERN_C NIMBREL_API const IID IID_IMAPIAdviseSink;
EXTERN_C NIMBREL_API const IID IID_IMAPIProp;
EXTERN_C NIMBREL_API const IID IID_IMsgStore;
EXTERN_C NIMBREL_API const IID IID_IMessage;
EXTERN_C NIMBREL_API const IID IID_IAttachment;
EXTERN_C NIMBREL_API const IID IID_IMAPIContainer;
EXTERN_C NIMBREL_API const IID IID_IMAPIFolder;
EXTERN_C NIMBREL_API const IID IID_IMAPIProgress;

// The property set of the messaging API's own named properties.
EXTERN_C NIMBREL_API const GUID PS_MAPI;
// The property set for named properties that any program may define.
EXTERN_C NIMBREL_API const GUID PS_PUBLIC_STRINGS;
