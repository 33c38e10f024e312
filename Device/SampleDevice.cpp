#include "SampleDevice.h"

namespace nimbrel::tool {

void FillSampleDevice()
{
    // The configuration defaults already describe a stock Smartphone; contacts
    // and messages join the sample as their stores exist.
}

}  // namespace nimbrel::tool
