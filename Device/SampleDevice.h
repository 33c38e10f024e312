// The sample device of `init --sample` and `./nimbrel run`.
#pragma once

namespace nimbrel::tool {

// Adds the sample content to a freshly created device. Each area that has
// something to show (registry, contacts, messages) contributes its part.
void FillSampleDevice();

}  // namespace nimbrel::tool
