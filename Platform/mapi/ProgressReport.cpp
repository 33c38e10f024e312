/*
 * Scales the count of finished items into the range the caller's progress object asks for.
 */
#include "mapi/ProgressReport.h"

#include <algorithm>

#include "mapicode.h"

namespace nimbrel::mapi {

ProgressReport::ProgressReport(LPMAPIPROGRESS progress, ULONG total) : progress_(progress), total_(total)
{
    if (!progress_)
        return;
    ULONG low = 0, high = 0;
    // The default range of 0 to 1000 stays unless both ends are read and are in order.
    if (SUCCEEDED(progress_->GetMin(&low)) && SUCCEEDED(progress_->GetMax(&high)) && high > low) {
        min_ = low;
        max_ = high;
    }
}

bool ProgressReport::Report(ULONG done)
{
    if (!progress_)
        return true;
    const ULONG total = std::max<ULONG>(total_, 1);
    // In the range 0 to 1000, 3 of 12 gives 250. The product is taken in 64 bits so that it cannot
    // overflow, and a total of 0 is divided as 1.
    const ULONG value = min_ + static_cast<ULONG>(static_cast<unsigned long long>(max_ - min_) * std::min(done, total) / total);
    return progress_->Progress(value, done, total_) != MAPI_E_USER_CANCEL;
}

}  // namespace nimbrel::mapi
