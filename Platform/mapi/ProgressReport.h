// Reports the progress of a long folder operation to the caller's progress
// object, in the range the object asks for.
#pragma once

#include "mapidefs.h"

namespace nimbrel::mapi {

class ProgressReport {
public:
    // A null object reports nothing.
    ProgressReport(LPMAPIPROGRESS progress, ULONG total);

    // Tells the object that done of the total items are finished. False when
    // the object answered MAPI_E_USER_CANCEL: the caller stops there.
    bool Report(ULONG done);

private:
    LPMAPIPROGRESS progress_;
    ULONG total_;
    ULONG min_ = 0;
    ULONG max_ = 1000;
};

}  // namespace nimbrel::mapi
