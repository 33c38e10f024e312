/*
 * Orders two decoded records by a list of sort keys, where the first key that differs decides.
 * Compare looks up each key's property in both records, settles missing values itself and passes
 * present ones to a comparison chosen by the property's type. Those comparisons return -1, 0 or 1,
 * so a descending key only needs the sign turned.
 */
#include "cedb/RecordOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "cedb/Record.h"
#include "kernel/Unicode.h"

namespace nimbrel::cedb {
namespace {

template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    const std::size_t common = std::min(a.size(), b.size());
    // Empty spans may carry null pointers, which memcmp must not be given. When the common part is
    // equal the shorter one comes first: {1, 2} before {1, 2, 0}.
    if (common) {
        if (const int result = std::memcmp(a.data(), b.data(), common))
            return result < 0 ? -1 : 1;
    }
    return Order(a.size(), b.size());
}

char16_t UnitAt(std::span<const std::uint8_t> text, std::size_t index)
{
    // Building the unit low byte first works at any alignment and host byte order: bytes 0x41,
    // 0x00 give 0x0041.
    return static_cast<char16_t>(text[2 * index] | (text[2 * index + 1] << 8));
}

int CompareTexts(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, bool foldCase)
{
    const std::size_t aLength = a.size() / 2;
    const std::size_t bLength = b.size() / 2;
    const std::size_t common = std::min(aLength, bLength);
    for (std::size_t i = 0; i < common; ++i) {
        char16_t x = UnitAt(a, i);
        char16_t y = UnitAt(b, i);
        if (foldCase) {
            x = kernel::FoldCase(x);
            y = kernel::FoldCase(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return Order(aLength, bLength);
}

int CompareValues(WORD type, const Record& a, const StoredValue& x, const Record& b, const StoredValue& y,
                  bool foldCase)
{
    switch (type) {
    case CEVT_I2:
        // Numbers are held zero-extended, so the signed cast matters: -1 is stored as 65535 and
        // would otherwise sort after 1.
        return Order(static_cast<std::int16_t>(x.number), static_cast<std::int16_t>(y.number));
    case CEVT_I4:
        return Order(static_cast<std::int32_t>(x.number), static_cast<std::int32_t>(y.number));
    case CEVT_BOOL:
        // Any nonzero value is true.
        return Order(x.number != 0, y.number != 0);
    case CEVT_R8:
        return Order(std::bit_cast<double>(x.number), std::bit_cast<double>(y.number));
    case CEVT_LPWSTR:
        return CompareTexts(a.Data(x), b.Data(y), foldCase);
    case CEVT_BLOB:
        return CompareBytes(a.Data(x), b.Data(y));
    default:
        // UI2, UI4, FILETIME: unsigned numbers.
        return Order(x.number, y.number);
    }
}

}  // namespace

int RecordOrder::Compare(const Record& a, const Record& b) const
{
    for (const auto& key : keys_) {
        const StoredValue* x = a.Find(key.propid);
        const StoredValue* y = b.Find(key.propid);
        if (!x && !y)
            continue;
        const bool unknownFirst = key.flags & CEDB_SORT_UNKNOWNFIRST;
        if (!x || !y) {
            // A missing value sorts last by default and first with CEDB_SORT_UNKNOWNFIRST.
            // Returning here skips the descending flip, so its place does not depend on the
            // direction.
            const int missingA = !x ? 1 : -1;
            return unknownFirst ? -missingA : missingA;
        }
        int result = CompareValues(TypeFromPropID(key.propid), a, *x, b, *y, key.flags & CEDB_SORT_CASEINSENSITIVE);
        if (key.flags & CEDB_SORT_DESCENDING)
            result = -result;
        if (result)
            return result;
    }
    // Records equal in every key tie, as do any two records when there are no keys.
    return 0;
}

}  // namespace nimbrel::cedb
