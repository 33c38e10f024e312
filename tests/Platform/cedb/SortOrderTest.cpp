// Records come back in the first sort order of their database (or another
// one named at the open), with the written order kept among equal keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "VolumeFixture.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Carries the position at which a record was written. The keys under test take ids 2 and 3, so a
// record can hold them next to it.
constexpr CEPROPID Seq = MAKELONG(CEVT_UI4, 1);

using Key = std::variant<std::int64_t, double, std::u16string, std::vector<BYTE>>;

// The expected list holds positions, not keys: for the written keys 80, 100, 80, 90, 100 read in
// descending order it is 1, 4 (both 100), 3 (90), 0, 2 (both 80).
struct SortCase {
    std::string name;
    WORD type;
    std::optional<DWORD> flags;  // none: the database has no sort order
    std::vector<std::optional<Key>> keys;  // in written order; none: the record lacks the key
    std::vector<DWORD> expected;           // written positions in the order read
};

// Picks the union member by the type inside the property id. Strings and blobs are copied into the
// caller's text and blob and the value only points at them, so both must stay alive and unchanged
// until the write is done. The key must hold the alternative its type asks for, or std::get
// throws.
CEPROPVAL KeyValue(CEPROPID propid, const Key& key, std::u16string& text, std::vector<BYTE>& blob)
{
    CEPROPVAL value{};
    value.propid = propid;
    switch (TypeFromPropID(propid)) {
    case CEVT_I2:
        value.val.iVal = static_cast<SHORT>(std::get<std::int64_t>(key));
        break;
    case CEVT_UI2:
        value.val.uiVal = static_cast<USHORT>(std::get<std::int64_t>(key));
        break;
    case CEVT_I4:
        value.val.lVal = static_cast<LONG>(std::get<std::int64_t>(key));
        break;
    case CEVT_UI4:
        // Integer keys travel as signed 64-bit numbers, so an unsigned key keeps its value up to
        // this cast: 0xFFFFFFFF arrives as 4294967295, not as -1.
        value.val.ulVal = static_cast<ULONG>(std::get<std::int64_t>(key));
        break;
    case CEVT_BOOL:
        value.val.boolVal = static_cast<BOOL>(std::get<std::int64_t>(key));
        break;
    case CEVT_FILETIME:
        value.val.filetime = FileTime(static_cast<std::uint64_t>(std::get<std::int64_t>(key)));
        break;
    case CEVT_R8:
        value.val.dblVal = std::get<double>(key);
        break;
    case CEVT_LPWSTR:
        text = std::get<std::u16string>(key);
        value.val.lpwstr = text.data();
        break;
    case CEVT_BLOB:
        blob = std::get<std::vector<BYTE>>(key);
        value.val.blob = {static_cast<DWORD>(blob.size()), blob.data()};
        break;
    }
    return value;
}

class SortOrders : public VolumeTest {
protected:
    // Writes records with a key property and their written position, then
    // reads the positions back after a remount.
    std::vector<DWORD> WriteAndReadPositions(CEPROPID key, const std::vector<SORTORDERSPECEX>& orders,
                                             const std::vector<std::optional<Key>>& keys,
                                             SORTORDERSPECEX* openWith = nullptr)
    {
        // CREATE_ALWAYS lets one test call this method twice on the same path; the second call
        // starts over with a new volume.
        CEGUID guid = MustMount(u"\\sorted.vol", nullptr, CREATE_ALWAYS);
        CreateDatabase(guid, u"Sorted", {PropertySpec(Seq), PropertySpec(key)}, orders);
        HANDLE database = Open(guid, u"Sorted");
        for (DWORD i = 0; i < keys.size(); ++i) {
            std::u16string text;
            std::vector<BYTE> blob;
            CEPROPVAL values[2] = {};
            values[0].propid = Seq;
            values[0].val.ulVal = i;
            // A missing key is written by leaving the property out of the call, so such a record
            // passes one value instead of two.
            WORD count = 1;
            if (keys[i])
                values[count++] = KeyValue(key, *keys[i], text, blob);
            EXPECT_NE(CeWriteRecordProps(database, 0, count, values), 0u) << GetLastError();
        }
        // The handle is closed and the volume unmounted before reading, so the order checked is
        // the one found in the stored volume.
        CloseHandle(database);
        EXPECT_TRUE(CeUnmountDBVol(&guid));

        guid = MustMount(u"\\sorted.vol", nullptr, OPEN_EXISTING);
        database = Open(guid, u"Sorted", openWith);
        std::vector<DWORD> positions;
        // Each record was written with Seq, so Find has a value to return. ValueOf widens the
        // 32-bit position to an unsigned 64-bit number, which is the alternative to ask for.
        for (const auto& record : ReadAll(database))
            positions.push_back(static_cast<DWORD>(std::get<std::uint64_t>(record.Find(Seq)->value)));
        CloseHandle(database);
        CeUnmountDBVol(&guid);
        return positions;
    }
};

class SortCases : public SortOrders, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortCases, ReadInSortOrder)
{
    const auto& param = GetParam();
    const CEPROPID key = MAKELONG(param.type, 2);
    // An empty list creates the database without a sort order. Flags of 0 are something else, a
    // plain ascending order, which is why the case holds an optional.
    std::vector<SORTORDERSPECEX> orders;
    if (param.flags)
        orders.push_back(SortSpec({{key, *param.flags}}));
    EXPECT_EQ(WriteAndReadPositions(key, orders, param.keys), param.expected);
}

std::optional<Key> I(std::int64_t v)
{
    return Key(v);
}
std::optional<Key> S(std::u16string v)
{
    return Key(std::move(v));
}
std::optional<Key> D(double v)
{
    return Key(v);
}
std::optional<Key> B(std::vector<BYTE> v)
{
    return Key(std::move(v));
}
const std::optional<Key> None;

// Two cases traced: by code unit, capitals come before small letters, so "b", "B", "a", "A", ""
// read as "", "A", "B", "a", "b", or 4, 3, 1, 2, 0. Ignoring case, "a" and "A" tie and stay as
// written, "ab" follows them, then "b" and "B". A missing key comes last in both directions unless
// CEDB_SORT_UNKNOWNFIRST is set.
INSTANTIATE_TEST_SUITE_P(
    Cedb, SortCases,
    ::testing::Values(
        SortCase{"FileTimeDescendingKeepsTiesInWrittenOrder", CEVT_FILETIME, CEDB_SORT_DESCENDING,
                 {I(80), I(100), I(80), I(90), I(100)}, {1, 4, 3, 0, 2}},
        SortCase{"I4AscendingWithNegatives", CEVT_I4, 0, {I(3), I(-1), I(2), I(-5), I(0)}, {3, 1, 4, 2, 0}},
        SortCase{"I2Descending", CEVT_I2, CEDB_SORT_DESCENDING, {I(-2), I(5), I(0)}, {1, 2, 0}},
        SortCase{"UI2IsUnsigned", CEVT_UI2, 0, {I(65535), I(1), I(32768)}, {1, 2, 0}},
        SortCase{"UI4IsUnsigned", CEVT_UI4, 0, {I(0xFFFFFFFF), I(1), I(0x80000000)}, {1, 2, 0}},
        SortCase{"BoolFalseFirst", CEVT_BOOL, 0, {I(1), I(0), I(1), I(0)}, {1, 3, 0, 2}},
        SortCase{"R8Ascending", CEVT_R8, 0, {D(1.5), D(-2.25), D(0.0), D(-1e300)}, {3, 1, 2, 0}},
        SortCase{"StringsByCodeUnit", CEVT_LPWSTR, 0, {S(u"b"), S(u"B"), S(u"a"), S(u"A"), S(u"")}, {4, 3, 1, 2, 0}},
        SortCase{"StringsIgnoringCase", CEVT_LPWSTR, CEDB_SORT_CASEINSENSITIVE,
                 {S(u"b"), S(u"B"), S(u"a"), S(u"A"), S(u"ab")}, {2, 3, 4, 0, 1}},
        SortCase{"ShorterStringFirst", CEVT_LPWSTR, 0, {S(u"abc"), S(u"ab"), S(u"abd")}, {1, 0, 2}},
        SortCase{"BlobsByBytes", CEVT_BLOB, 0, {B({2}), B({1, 5}), B({1}), B({})}, {3, 2, 1, 0}},
        SortCase{"MissingKeyLast", CEVT_I4, 0, {I(5), None, I(1)}, {2, 0, 1}},
        SortCase{"MissingKeyLastWhenDescending", CEVT_I4, CEDB_SORT_DESCENDING, {None, I(1), I(5)}, {2, 1, 0}},
        SortCase{"MissingKeyFirst", CEVT_I4, CEDB_SORT_UNKNOWNFIRST, {I(5), None, I(1), None}, {1, 3, 2, 0}},
        SortCase{"NoSortOrderKeepsWrittenOrder", CEVT_I4, std::nullopt, {I(5), I(1), I(3)}, {0, 1, 2}}),
    NameOfCase());

TEST_F(SortOrders, ShuffledRecordsAreMergedInSeveralPassesAndStayStable)
{
    // Random keys make runs of about two records, far more than one merge
    // takes at a time.
    std::mt19937 random(20240601);
    // 61 possible keys for 3000 records give about 49 records to a key, so a merge that disturbs
    // ties is bound to show.
    std::uniform_int_distribution<int> pick(0, 60);
    std::vector<std::optional<Key>> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back(I(pick(random)));
    const CEPROPID key = MAKELONG(CEVT_I4, 2);
    const auto positions = WriteAndReadPositions(key, {SortSpec({{key, CEDB_SORT_DESCENDING}})}, keys);

    std::vector<DWORD> expected(keys.size());
    for (DWORD i = 0; i < expected.size(); ++i)
        expected[i] = i;
    // The expected order comes from sorting the positions themselves. They start ascending and the
    // sort is stable, so equal keys keep their written order. The comparison must stay strict:
    // with >= equal keys would each claim to come first, which std::stable_sort does not allow.
    std::stable_sort(expected.begin(), expected.end(), [&](DWORD a, DWORD b) {
        return std::get<std::int64_t>(*keys[a]) > std::get<std::int64_t>(*keys[b]);
    });
    EXPECT_EQ(positions, expected);
}

TEST_F(SortOrders, SeveralKeysCompareInTurn)
{
    // Folder ascending, then time descending.
    const CEPROPID folder = MAKELONG(CEVT_I4, 2);
    const CEPROPID time = MAKELONG(CEVT_FILETIME, 3);
    CEGUID guid = MustMount(u"\\keys.vol", nullptr, CREATE_NEW);
    CreateDatabase(guid, u"Keys", {PropertySpec(Seq), PropertySpec(folder), PropertySpec(time)},
                   {SortSpec({{folder, 0}, {time, CEDB_SORT_DESCENDING}})});
    HANDLE database = Open(guid, u"Keys");
    // Folder 0 holds positions 1, 3 and 4 with times 1, 7 and 1, which read as 3, 1, 4, the tie
    // staying as written. Folder 1 holds positions 0 and 2 with times 5 and 9, which read as 2, 0.
    const std::pair<LONG, std::uint64_t> rows[] = {{1, 5}, {0, 1}, {1, 9}, {0, 7}, {0, 1}};
    for (DWORD i = 0; i < std::size(rows); ++i) {
        CEPROPVAL values[3] = {};
        values[0].propid = Seq;
        values[0].val.ulVal = i;
        values[1].propid = folder;
        values[1].val.lVal = rows[i].first;
        values[2].propid = time;
        values[2].val.filetime = FileTime(rows[i].second);
        ASSERT_NE(CeWriteRecordProps(database, 0, 3, values), 0u);
    }
    CloseHandle(database);
    ASSERT_TRUE(CeUnmountDBVol(&guid));
    guid = MustMount(u"\\keys.vol", nullptr, OPEN_EXISTING);
    database = Open(guid, u"Keys");
    std::vector<DWORD> positions;
    for (const auto& record : ReadAll(database))
        positions.push_back(static_cast<DWORD>(std::get<std::uint64_t>(record.Find(Seq)->value)));
    EXPECT_EQ(positions, (std::vector<DWORD>{3, 1, 4, 2, 0}));
    CloseHandle(database);
    CeUnmountDBVol(&guid);
}

TEST_F(SortOrders, AnotherSortOrderIsOpenedByItsSpecification)
{
    const CEPROPID key = MAKELONG(CEVT_I4, 2);
    const std::vector<SORTORDERSPECEX> orders = {SortSpec({{key, 0}}), SortSpec({{key, CEDB_SORT_DESCENDING}})};
    const std::vector<std::optional<Key>> keys = {I(2), I(3), I(1)};
    // Open takes a pointer to a mutable specification, so the const entry is copied.
    SORTORDERSPECEX second = orders[1];
    // The keys 2, 3, 1 read ascending as positions 2, 0, 1 when no order is named, since the first
    // one applies. Naming the second order turns this into 1, 0, 2.
    EXPECT_EQ(WriteAndReadPositions(key, orders, keys), (std::vector<DWORD>{2, 0, 1}));
    EXPECT_EQ(WriteAndReadPositions(key, orders, keys, &second), (std::vector<DWORD>{1, 0, 2}));

    // The last call above left its volume unmounted but in place, with both sort orders in it.
    CEGUID guid = MustMount(u"\\sorted.vol", nullptr, OPEN_EXISTING);
    // The property is the one the database sorts by, but no order was created with these flags, so
    // the open has to refuse it.
    SORTORDERSPECEX unknown = SortSpec({{key, CEDB_SORT_CASEINSENSITIVE}});
    CEOID oid = 0;
    char16_t name[] = u"Sorted";
    // Called directly because the fixture's Open reports a failed open as a test failure. The zero
    // oid makes the call look the database up by name.
    EXPECT_EQ(CeOpenDatabaseInSession(nullptr, &guid, &oid, name, &unknown, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CeUnmountDBVol(&guid);
}

}  // namespace
}  // namespace nimbrel::test
