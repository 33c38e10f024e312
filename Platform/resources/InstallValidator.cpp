// Data files pass the resource file checks before the loader accepts them:
// the validator is installed as soon as the platform library is loaded, so a
// damaged or truncated NimbrelRes.dll is refused by LoadLibraryExW itself.
#include "kernel/Module.h"
#include "resources/ResourceFormat.h"

namespace {

bool ValidResourceFile(std::span<const std::uint8_t> bytes)
{
    return nimbrel::resources::ResourceFile::Validate(bytes);
}

const bool installed = [] {
    nimbrel::kernel::SetResourceValidator(ValidResourceFile);
    return true;
}();

}  // namespace
