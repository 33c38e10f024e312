// A zone named by its IANA name ("Europe/Berlin"), read from ICU's zone data
// with the whole history of the zone's offsets.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kernel/TimeZone.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BasicTimeZone;
U_NAMESPACE_END

namespace nimbrel::kernel {

class IcuTimeZone : public TimeZone {
public:
    // Null when ICU does not know the name.
    static std::unique_ptr<IcuTimeZone> Open(std::string_view name);
    ~IcuTimeZone() override;

    std::string Id() const override { return id_; }
    ZoneOffset OffsetAt(std::int64_t utcSeconds) const override;
    ZoneDescription Describe(std::int64_t utcSeconds) const override;

private:
    IcuTimeZone(std::string id, std::unique_ptr<icu::BasicTimeZone> zone);

    std::string id_;
    std::unique_ptr<icu::BasicTimeZone> zone_;
};

}  // namespace nimbrel::kernel
