// Reading records: chosen properties and the not-found flag, buffers that
// grow or are too small, the position and seeking, the record count, and
// what a record write accepts.
#include <gtest/gtest.h>

#include <functional>

#include "VolumeFixture.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// The type sits in the low word and the number in the high word. MAKELONG(CEVT_UI4, 1), used by a
// write case below, thus shares the number 1 with this property but is another id.
constexpr CEPROPID Number = MAKELONG(CEVT_I4, 1);
constexpr CEPROPID Label = MAKELONG(CEVT_LPWSTR, 2);
// Defined in "Items" but never written by WriteItems, so it serves as the missing property.
constexpr CEPROPID Extra = MAKELONG(CEVT_UI2, 3);
constexpr CEPROPID Required = MAKELONG(CEVT_BOOL, 4);

// Number equals the index in the labels and the database is sorted by it, so oids[i] is the id of
// the record at position i. The tests use this to tell which record a read or seek reached.
class RecordReading : public VolumeTest {
protected:
    // A volume with one database "Items" sorted by Number ascending, whose
    // records carry the given labels and Numbers 0, 1, 2, ...
    void WriteItems(const std::vector<std::u16string>& labels)
    {
        guid = MustMount(u"\\items.vol", nullptr, CREATE_ALWAYS);
        CreateDatabase(guid, u"Items",
                       {PropertySpec(Number), PropertySpec(Label), PropertySpec(Extra),
                        PropertySpec(Required, DB_PROP_NOTNULL)},
                       {SortSpec({{Number, 0}})});
        const HANDLE database = Open(guid, u"Items");
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // The value needs a pointer to writable characters, so the label is copied; the copy
            // lives until the end of the iteration, past the write that uses it.
            std::u16string label = labels[i];
            // The order Number, Required, Label matters: reads of all properties return them in
            // the order written, and the tests look for the label at index 2.
            CEPROPVAL values[3] = {};
            values[0].propid = Number;
            values[0].val.lVal = static_cast<LONG>(i);
            values[1].propid = Required;
            values[1].val.boolVal = TRUE;
            values[2].propid = Label;
            values[2].val.lpwstr = label.data();
            oids.push_back(CeWriteRecordProps(database, 0, 3, values));
            ASSERT_NE(oids.back(), 0u) << GetLastError();
        }
        // Close, unmount and mount again with OPEN_EXISTING, because a volume that is still being
        // written cannot be read.
        CloseHandle(database);
        ASSERT_TRUE(CeUnmountDBVol(&guid));
        guid = MustMount(u"\\items.vol", nullptr, OPEN_EXISTING);
    }

    // By default each successful read moves on to the next record; pass 0 to keep the position
    // where it is.
    HANDLE OpenItems(DWORD flags = CEDB_AUTOINCREMENT)
    {
        CEOID oid = 0;
        char16_t name[] = u"Items";
        const HANDLE database = CeOpenDatabaseInSession(nullptr, &guid, &oid, name, nullptr, flags, nullptr);
        // EXPECT and not ASSERT, since an ASSERT macro returns without a value and this function
        // has to return a handle.
        EXPECT_NE(database, INVALID_HANDLE_VALUE);
        return database;
    }

    // Unmounts only the volume in guid, so a test that mounts one itself stores it there or
    // unmounts it on its own. Tests close their databases before this runs.
    void TearDown() override { CeUnmountDBVol(&guid); }

    CEGUID guid{};
    std::vector<CEOID> oids;
};

TEST_F(RecordReading, ListedPropertiesComeInListOrderAndMissingOnesAreFlagged)
{
    WriteItems({u"first"});
    const HANDLE database = OpenItems();
    // Neither the written order nor complete: Label was written after Number, and Extra was not
    // written at all.
    CEPROPID list[] = {Label, Extra, Number};
    WORD count = 3;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    ASSERT_EQ(CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, list, &buffer, &size, nullptr), oids[0]);
    // The count stays 3 although the record lacks Extra: a missing property keeps its place and
    // carries a flag.
    ASSERT_EQ(count, 3);
    // The buffer begins with the array of values, and the string pointers in it lead into the same
    // allocation, so it is freed only after the comparisons.
    const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
    EXPECT_EQ(ValueOf(values[0]), (ReadValue{Label, 0, std::u16string(u"first")}));
    EXPECT_EQ(values[1].propid, Extra);
    EXPECT_EQ(values[1].wFlags, CEDB_PROPNOTFOUND);
    EXPECT_EQ(ValueOf(values[2]), (ReadValue{Number, 0, std::int64_t{0}}));
    LocalFree(reinterpret_cast<HLOCAL>(buffer));

    // All properties: only those the record has, in the order written.
    const auto records = ReadAll(database);
    ASSERT_EQ(records.size(), 1u);
    std::vector<CEPROPID> ids;
    for (const auto& value : records[0].values)
        ids.push_back(value.propid);
    EXPECT_EQ(ids, (std::vector<CEPROPID>{Number, Required, Label}));
    CloseHandle(database);
}

TEST_F(RecordReading, AllowReallocGrowsTheCallersBuffer)
{
    // The lengths 1, 100, 10000, 200000 and 1 make the buffer grow several times and then meet a
    // record far smaller than it.
    const std::vector<std::u16string> labels = {u"a", std::u16string(100, u'b'), std::u16string(10000, u'c'),
                                                std::u16string(200000, u'd'), u"e"};
    WriteItems(labels);
    const HANDLE database = OpenItems();
    // Too small for three CEPROPVALs, so the very first read has to reallocate.
    DWORD size = 8;
    // Comes from LocalAlloc because the read may reallocate it, and the test then uses LocalSize
    // and LocalFree on the result.
    auto* buffer = reinterpret_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, size));
    for (const auto& label : labels) {
        WORD count = 0;
        ASSERT_NE(CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), 0u);
        ASSERT_EQ(count, 3);
        EXPECT_GE(LocalSize(reinterpret_cast<HLOCAL>(buffer)), size);
        // The least a record can take: three values plus the label with its terminator. For the
        // label of 100 characters that is 3 * sizeof(CEPROPVAL) + 202 bytes.
        EXPECT_GE(size, 3 * sizeof(CEPROPVAL) + (label.size() + 1) * sizeof(WCHAR));
        const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
        EXPECT_EQ(std::u16string(values[2].val.lpwstr), label);
    }
    // The buffer only grows: the short last record fits the largest one's.
    EXPECT_GE(size, 200000 * sizeof(WCHAR));
    EXPECT_EQ(LocalFree(reinterpret_cast<HLOCAL>(buffer)), nullptr);
    CloseHandle(database);
}

TEST_F(RecordReading, ATooSmallBufferGivesTheSizeAndKeepsThePosition)
{
    WriteItems({u"first", u"second"});
    const HANDLE database = OpenItems();
    // Not enough for three CEPROPVALs, and with flags of 0 the call may not replace it.
    BYTE small[16];
    LPBYTE buffer = small;
    DWORD size = sizeof small;
    WORD count = 0;
    EXPECT_EQ(CeReadRecordPropsEx(database, 0, &count, nullptr, &buffer, &size, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(buffer, small);
    // The failed call has put the needed size here, and the second read uses it as the size of its
    // buffer.
    ASSERT_GT(size, sizeof small);

    // Rounds up to whole elements, so the storage is both large enough and aligned for CEPROPVAL.
    // If the structure had 16 bytes, a size of 100 would give (100 + 15) / 16 = 7 elements, or 112
    // bytes.
    std::vector<CEPROPVAL> aligned((size + sizeof(CEPROPVAL) - 1) / sizeof(CEPROPVAL));
    buffer = reinterpret_cast<LPBYTE>(aligned.data());
    // The database was opened with auto-increment, so getting oids[0] shows that the failed read
    // did not move the position.
    EXPECT_EQ(CeReadRecordPropsEx(database, 0, &count, nullptr, &buffer, &size, nullptr), oids[0]);
    EXPECT_EQ(std::u16string(aligned[2].val.lpwstr), u"first");
    CloseHandle(database);
}

TEST_F(RecordReading, WithoutAutoIncrementTheReadStaysOnItsRecord)
{
    WriteItems({u"first", u"second"});
    const HANDLE database = OpenItems(0);
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    WORD count = 0;
    EXPECT_EQ(CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), oids[0]);
    EXPECT_EQ(CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), oids[0]);
    // Steps from record 0 to record 1. Had the two reads moved on, the position would already be
    // past both records and this step could not land on oids[1].
    EXPECT_EQ(CeSeekDatabaseEx(database, CEDB_SEEK_CURRENT, 1, 0, nullptr), oids[1]);
    EXPECT_EQ(CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), oids[1]);
    LocalFree(reinterpret_cast<HLOCAL>(buffer));
    CloseHandle(database);
}

TEST_F(RecordReading, RecordCountWhileWritingAndAfterwards)
{
    // Kept in a local variable because this test unmounts it itself; the later mount for reading
    // goes into guid, which TearDown unmounts.
    CEGUID writing = MustMount(u"\\count.vol", nullptr, CREATE_NEW);
    const CEOID dbOid = CreateDatabase(writing, u"Count", {PropertySpec(Number)}, {SortSpec({{Number, 0}})});
    const HANDLE database = Open(writing, u"Count");
    BY_HANDLE_DB_INFORMATION info{};
    info.wVersion = BY_HANDLE_DB_INFORMATION_VERSION;
    for (LONG i = 0; i < 25; ++i) {
        CEPROPVAL value{};
        value.propid = Number;
        value.val.lVal = i;
        ASSERT_NE(CeWriteRecordProps(database, 0, 1, &value), 0u);
    }
    // The count is available during writing, unlike the seek below, which is refused until the
    // volume has been finished and mounted again.
    ASSERT_TRUE(CeGetDBInformationByHandle(database, &info));
    EXPECT_EQ(info.infDatabase.dwNumRecords, 25u);
    // Reading needs the finished volume.
    EXPECT_EQ(CeSeekDatabaseEx(database, CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    CloseHandle(database);
    ASSERT_TRUE(CeUnmountDBVol(&writing));

    guid = MustMount(u"\\count.vol", nullptr, OPEN_EXISTING);
    const HANDLE reading = Open(guid, u"Count");
    // Cleared so that the checks below cannot pass on values left from the first query; the
    // version must then be set again.
    info = {};
    info.wVersion = BY_HANDLE_DB_INFORMATION_VERSION;
    ASSERT_TRUE(CeGetDBInformationByHandle(reading, &info));
    EXPECT_EQ(info.oidDbase, dbOid);
    EXPECT_EQ(info.guidVol.Data1, guid.Data1);
    EXPECT_EQ(info.infDatabase.dwNumRecords, 25u);
    EXPECT_EQ(std::u16string(info.infDatabase.szDbaseName), u"Count");
    EXPECT_EQ(info.infDatabase.wNumSortOrder, 1);
    EXPECT_EQ(info.infDatabase.rgSortSpecs[0].rgPropID[0], Number);
    EXPECT_GT(info.infDatabase.dwSize, 0u);
    // One unit of the high half is 2^32 steps of 100 ns, about 429 seconds, so every time later
    // than some seven minutes into 1601 makes it nonzero.
    EXPECT_NE(info.infDatabase.ftLastModified.dwHighDateTime, 0u);
    CloseHandle(reading);
}

struct SeekCase {
    std::string name;
    DWORD type;
    DWORD value;  // for CEDB_SEEK_CEOID: the written position of the record, or ~0 for an unknown id
    // Both the index the seek reports and the record the next read returns; without it, the record
    // must remain the one sought before.
    std::optional<DWORD> index;  // where it lands; none: it fails
    // Compared only when index is empty, so the successful cases leave it at 0.
    DWORD error;
};

class Seeking : public RecordReading, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(Seeking, MovesOrFailsWithoutMoving)
{
    const auto& param = GetParam();
    WriteItems({u"0", u"1", u"2", u"3", u"4"});
    const HANDLE database = OpenItems();
    // Gives the relative cases a known start. From record 2, a step of 1 reaches 3 and a step of
    // -2 reaches 0, while -3 would be before the first record and fails.
    ASSERT_EQ(CeSeekDatabaseEx(database, CEDB_SEEK_BEGINNING, 2, 0, nullptr), oids[2]);
    // Object ids exist only after WriteItems, so the table holds a position instead. A value of 3
    // becomes oids[3]; 99 is not below the five records and becomes an id that none of them has.
    DWORD value = param.value;
    if (param.type == CEDB_SEEK_CEOID)
        value = param.value < oids.size() ? oids[param.value] : 0x7FFFFFF0;
    // A marker no seek here could produce, so finding it unchanged shows that a failed seek does
    // not write the index.
    DWORD index = 0xDEAD;
    const CEOID oid = CeSeekDatabaseEx(database, param.type, value, 0, &index);
    if (param.index) {
        EXPECT_EQ(oid, oids[*param.index]);
        EXPECT_EQ(index, *param.index);
    } else {
        EXPECT_EQ(oid, 0u);
        EXPECT_EQ(GetLastError(), param.error);
        EXPECT_EQ(index, 0xDEADu);
    }
    // The next read is at the record sought, or still at record 2.
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    WORD count = 0;
    EXPECT_EQ(CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr),
              oids[param.index.value_or(2)]);
    LocalFree(reinterpret_cast<HLOCAL>(buffer));
    CloseHandle(database);
}

// CEDB_SEEK_END counts back from the last record: of five records, 0 lands on 4 and 4 lands on 0,
// while 5 falls before the first and fails. The negative steps are cast because the parameter is
// an unsigned DWORD.
INSTANTIATE_TEST_SUITE_P(
    Cedb, Seeking,
    ::testing::Values(SeekCase{"BeginningFirst", CEDB_SEEK_BEGINNING, 0, 0, 0},
                      SeekCase{"BeginningLast", CEDB_SEEK_BEGINNING, 4, 4, 0},
                      SeekCase{"BeginningPastEnd", CEDB_SEEK_BEGINNING, 5, std::nullopt, ERROR_NO_MORE_ITEMS},
                      SeekCase{"CurrentForward", CEDB_SEEK_CURRENT, 1, 3, 0},
                      SeekCase{"CurrentBack", CEDB_SEEK_CURRENT, static_cast<DWORD>(-2), 0, 0},
                      SeekCase{"CurrentBeforeFirst", CEDB_SEEK_CURRENT, static_cast<DWORD>(-3), std::nullopt,
                               ERROR_NO_MORE_ITEMS},
                      SeekCase{"EndLast", CEDB_SEEK_END, 0, 4, 0}, SeekCase{"EndBack", CEDB_SEEK_END, 4, 0, 0},
                      SeekCase{"EndBeforeFirst", CEDB_SEEK_END, 5, std::nullopt, ERROR_NO_MORE_ITEMS},
                      SeekCase{"ObjectId", CEDB_SEEK_CEOID, 3, 3, 0},
                      SeekCase{"ObjectIdEarlier", CEDB_SEEK_CEOID, 0, 0, 0},
                      SeekCase{"UnknownObjectId", CEDB_SEEK_CEOID, 99, std::nullopt, ERROR_NOT_FOUND},
                      SeekCase{"ValueSeek", CEDB_SEEK_VALUEFIRSTEQUAL, 0, std::nullopt, ERROR_NOT_SUPPORTED},
                      SeekCase{"UnknownType", 0x4000, 0, std::nullopt, ERROR_INVALID_PARAMETER}),
    NameOfCase());

struct WriteCase {
    std::string name;
    // A function, so the values are made when the test runs and not while the table is built.
    std::function<std::vector<CEPROPVAL>()> values;
    DWORD error;  // 0: written
};

class RecordWrites : public VolumeTest, public ::testing::WithParamInterface<WriteCase> {};

// Without set the union stays zeroed, which makes a number 0 and a string pointer null; the
// NullString case depends on that.
CEPROPVAL Value(CEPROPID propid, std::function<void(CEVALUNION&)> set = {}, WORD flags = 0)
{
    CEPROPVAL value{};
    value.propid = propid;
    value.wFlags = flags;
    // Calling an empty std::function would throw, and the default argument is an empty one.
    if (set)
        set(value.val);
    return value;
}

TEST_P(RecordWrites, AreCheckedAgainstTheDefinition)
{
    CEGUID guid = MustMount(u"\\writes.vol", nullptr, CREATE_NEW);
    CreateDatabase(guid, u"W",
                   {PropertySpec(Number), PropertySpec(Label), PropertySpec(Required, DB_PROP_NOTNULL),
                    PropertySpec(MAKELONG(CEVT_BLOB, 5))},
                   {});
    const HANDLE database = Open(guid, u"W");
    // A copy that is not const, because the write takes a pointer to writable values.
    auto values = GetParam().values();
    const CEOID oid = CeWriteRecordProps(database, 0, static_cast<WORD>(values.size()), values.data());
    if (GetParam().error) {
        EXPECT_EQ(oid, 0u);
        EXPECT_EQ(GetLastError(), GetParam().error);
    } else {
        EXPECT_NE(oid, 0u) << GetLastError();
    }
    BY_HANDLE_DB_INFORMATION info{};
    info.wVersion = BY_HANDLE_DB_INFORMATION_VERSION;
    ASSERT_TRUE(CeGetDBInformationByHandle(database, &info));
    // A refused write must leave no partial record behind, so the count is 0 after an error and 1
    // otherwise.
    EXPECT_EQ(info.infDatabase.dwNumRecords, GetParam().error ? 0u : 1u);
    CloseHandle(database);
    CeUnmountDBVol(&guid);
}

// Fills the property that is defined as not null. All cases but RequiredMissing include it, so
// their outcome depends on the other value.
CEPROPVAL RequiredValue()
{
    return Value(Required, [](CEVALUNION& v) { v.boolVal = TRUE; });
}

// Deleting is judged by the definition: CEDB_PROPDELETE is accepted for the optional Label but
// refused for Required, even when a good value for Required comes before it in the same write.
INSTANTIATE_TEST_SUITE_P(
    Cedb, RecordWrites,
    ::testing::Values(
        WriteCase{"Accepted", [] { return std::vector{RequiredValue(), Value(Number)}; }, 0},
        WriteCase{"UndefinedProperty", [] { return std::vector{RequiredValue(), Value(MAKELONG(CEVT_I4, 9))}; },
                  ERROR_INVALID_PARAMETER},
        WriteCase{"DefinedNumberWithOtherType",
                  [] { return std::vector{RequiredValue(), Value(MAKELONG(CEVT_UI4, 1))}; }, ERROR_INVALID_PARAMETER},
        WriteCase{"RequiredMissing", [] { return std::vector{Value(Number)}; }, ERROR_INVALID_PARAMETER},
        WriteCase{"RequiredDeleted", [] { return std::vector{RequiredValue(), Value(Required, {}, CEDB_PROPDELETE)}; },
                  ERROR_INVALID_PARAMETER},
        WriteCase{"NullString", [] { return std::vector{RequiredValue(), Value(Label)}; }, ERROR_INVALID_PARAMETER},
        WriteCase{"NullBlobWithBytes",
                  [] {
                      return std::vector{RequiredValue(),
                                         Value(MAKELONG(CEVT_BLOB, 5), [](CEVALUNION& v) { v.blob.dwCount = 4; })};
                  },
                  ERROR_INVALID_PARAMETER},
        WriteCase{"BlobLargerThanARecord",
                  [] {
                      // 2 << 20 is 2,097,152 bytes. The vector is static because the value holds
                      // only a pointer to its data, which must outlive the lambda that made the
                      // value.
                      static std::vector<BYTE> big(2u << 20);
                      return std::vector{RequiredValue(), Value(MAKELONG(CEVT_BLOB, 5), [](CEVALUNION& v) {
                                             v.blob = {static_cast<DWORD>(big.size()), big.data()};
                                         })};
                  },
                  ERROR_INVALID_PARAMETER},
        WriteCase{"DeletedOptionalValue", [] { return std::vector{RequiredValue(), Value(Label, {}, CEDB_PROPDELETE)}; },
                  0}),
    NameOfCase());

TEST_F(RecordReading, OfTwoValuesOfOnePropertyTheLaterIsKept)
{
    guid = MustMount(u"\\twice.vol", nullptr, CREATE_NEW);
    // No sort order is given, and the database is named "Items" so that OpenItems() can open it
    // after the volume is mounted again.
    CreateDatabase(guid, u"Items", {PropertySpec(Number), PropertySpec(Label)}, {});
    HANDLE database = Open(guid, u"Items");
    // Static, so that the lambda without a capture can refer to it.
    static char16_t label[] = u"kept";
    CEPROPVAL values[3] = {Value(Number, [](CEVALUNION& v) { v.lVal = 1; }),
                           Value(Label, [](CEVALUNION& v) { v.lpwstr = label; }),
                           Value(Number, [](CEVALUNION& v) { v.lVal = 2; })};
    ASSERT_NE(CeWriteRecordProps(database, 0, 3, values), 0u);
    CloseHandle(database);
    ASSERT_TRUE(CeUnmountDBVol(&guid));
    guid = MustMount(u"\\twice.vol", nullptr, OPEN_EXISTING);
    database = OpenItems();
    const auto records = ReadAll(database);
    ASSERT_EQ(records.size(), 1u);
    // Of the three values two remain. Number holds 2 and comes after Label, so the earlier Number
    // is gone along with its place in the order.
    EXPECT_EQ(records[0].values, (std::vector<ReadValue>{{Label, 0, std::u16string(u"kept")},
                                                         {Number, 0, std::int64_t{2}}}));
    CloseHandle(database);
}

}  // namespace
}  // namespace nimbrel::test
