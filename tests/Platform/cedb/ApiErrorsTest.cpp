// Calls the platform refuses: bad arguments, paths outside the device, and
// handles that are not (or no longer) open databases, each with the
// platform's failure result and last error.
#include <gtest/gtest.h>

#include <functional>

#include "VolumeFixture.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// MAKELONG puts the value type in the low word and the property's number in the high word, giving
// 0x10000 + CEVT_I4. The same number with another type is therefore a different id.
constexpr CEPROPID Number = MAKELONG(CEVT_I4, 1);

// What a test can call on: a volume being written with an open database, a
// volume read with an open database, and handles that are no good.
struct Scene {
    CEGUID writing{};
    CEGUID reading{};
    // Belongs to a volume created in SetUp and not mounted again since, so it takes new records,
    // while reading through it fails with ERROR_NOT_SUPPORTED.
    HANDLE writer = INVALID_HANDLE_VALUE;
    // Belongs to a finished volume mounted with OPEN_EXISTING, so it can be read, while writing
    // through it fails with ERROR_ACCESS_DENIED.
    HANDLE reader = INVALID_HANDLE_VALUE;
    // Keeps its old value after CloseHandle, so that cases can pass a handle that was once good.
    HANDLE closed = INVALID_HANDLE_VALUE;
    // Still open when its volume was unmounted; the unmount alone is what makes it unusable.
    HANDLE unmounted = INVALID_HANDLE_VALUE;
};

struct ErrorCase {
    std::string name;
    // Makes the call; true when its result says it failed.
    std::function<bool(Scene&)> failed;
    // What GetLastError() must return right after the call has failed.
    DWORD error;
};

// WithParamInterface adds only the parameter to the volume fixture, so the plain TEST_F at the end
// can use the same class. SetUp must not call GetParam(), because that test has no parameter.
class ApiErrors : public VolumeTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    void SetUp() override
    {
        // read.vol goes through a whole cycle first: create, write one record, close, unmount.
        // Only then is it mounted with OPEN_EXISTING, since a volume still being written refuses
        // reads.
        CEGUID guid = MustMount(u"\\read.vol", nullptr, CREATE_NEW);
        CreateDatabase(guid, u"Numbers", {PropertySpec(Number)}, {});
        HANDLE database = Open(guid, u"Numbers");
        CEPROPVAL value{};
        value.propid = Number;
        ASSERT_NE(CeWriteRecordProps(database, 0, 1, &value), 0u);
        CloseHandle(database);
        ASSERT_TRUE(CeUnmountDBVol(&guid));

        scene.reading = MustMount(u"\\read.vol", nullptr, OPEN_EXISTING);
        scene.reader = Open(scene.reading, u"Numbers");
        scene.closed = Open(scene.reading, u"Numbers");
        ASSERT_TRUE(CloseHandle(scene.closed));

        scene.writing = MustMount(u"\\write.vol", nullptr, CREATE_NEW);
        CreateDatabase(scene.writing, u"Numbers", {PropertySpec(Number)}, {});
        scene.writer = Open(scene.writing, u"Numbers");

        // Mounts read.vol a second time while scene.reading still has it mounted. Unmounting this
        // second mount must leave scene.reader usable: the cases that pass scene.reader expect
        // errors other than ERROR_INVALID_HANDLE.
        CEGUID gone = MustMount(u"\\read.vol", nullptr, OPEN_EXISTING);
        scene.unmounted = Open(gone, u"Numbers");
        ASSERT_TRUE(CeUnmountDBVol(&gone));
    }

    // Closes the databases before unmounting their volumes, and leaves out scene.closed because
    // SetUp closed it. No result is checked: when an assertion in SetUp fails, gtest skips the
    // test body but still comes here, with some handles at INVALID_HANDLE_VALUE.
    void TearDown() override
    {
        CloseHandle(scene.reader);
        CloseHandle(scene.writer);
        CloseHandle(scene.unmounted);
        CeUnmountDBVol(&scene.reading);
        CeUnmountDBVol(&scene.writing);
    }

    Scene scene;
};

TEST_P(ApiErrors, FailWithThePlatformsError)
{
    // Clears what SetUp left behind, so that a stale error code cannot pass for the one expected.
    // The error is read straight after the call, so a case must do nothing after its failing call
    // that changes the last error.
    SetLastError(0);
    EXPECT_TRUE(GetParam().failed(scene));
    EXPECT_EQ(GetLastError(), GetParam().error);
}

// For mounts that are expected to fail: the GUID is local, so the caller could not unmount a
// volume that did get mounted. The path is copied because the call takes a pointer to writable
// characters.
BOOL MountPath(const char16_t* path, DWORD disposition = CREATE_ALWAYS, CEVOLUMEOPTIONS* options = nullptr)
{
    CEGUID guid{};
    std::u16string copy = path;
    return CeMountDBVolEx(&guid, copy.data(), options, disposition);
}

// Starts from a description that is valid in itself and lets the case spoil one part of it, so the
// failure can be put down to that part.
CEOID Create(CEGUID& guid, std::function<void(CEDBASEINFOEX&)> change, std::vector<CEPROPSPEC> properties = {})
{
    CEDBASEINFOEX info{};
    info.wVersion = CEDBASEINFOEX_VERSION;
    info.dwFlags = CEDB_VALIDNAME;
    // Copies the five letters without a terminator; the zeroes from info{} supply it.
    std::char_traits<char16_t>::copy(info.szDbaseName, u"Other", 5);
    // An empty list stands for the default of one Number property, so this helper cannot ask for a
    // database without properties.
    if (properties.empty())
        properties.push_back(PropertySpec(Number));
    // Runs after the defaults are set, so a case can override each of them, the version and the
    // name included.
    change(info);
    return CeCreateDatabaseWithProps(&guid, &info, static_cast<DWORD>(properties.size()), properties.data());
}

// Opens by name, with the object id left at 0. A null name reaches the call as null, which leaves
// it neither a name nor an id to search for.
HANDLE OpenIn(CEGUID* guid, const char16_t* name, DWORD flags = 0, HANDLE session = nullptr,
              CENOTIFYREQUEST* request = nullptr)
{
    CEOID oid = 0;
    // A std::u16string must not be constructed from a null pointer, hence the substitute; the next
    // line tests name again and passes null on.
    std::u16string copy = name ? name : u"";
    return CeOpenDatabaseInSession(session, guid, &oid, name ? copy.data() : nullptr, nullptr, flags, request);
}

// Asks for all properties by passing a null list with a count of 0. Each flag replaces one output
// pointer with null, so a case can withhold just that one.
CEOID Read(HANDLE database, DWORD flags = CEDB_ALLOWREALLOC, bool nullCount = false, bool nullBuffer = false,
           HANDLE heap = nullptr)
{
    WORD count = 0;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    const CEOID oid = CeReadRecordPropsEx(database, flags, nullCount ? nullptr : &count, nullptr,
                                          nullBuffer ? nullptr : &buffer, &size, heap);
    // Runs between the read and the test's GetLastError(), so the cases rely on it leaving the
    // last error alone when the read failed and the buffer is still null.
    LocalFree(reinterpret_cast<HLOCAL>(buffer));
    return oid;
}

// An oid of 0 asks for a new record. Any other value names an existing record, which
// WriteExistingRecord expects to be refused.
CEOID Write(HANDLE database, CEOID oid = 0)
{
    CEPROPVAL value{};
    value.propid = Number;
    return CeWriteRecordProps(database, oid, 1, &value);
}

// The version is a parameter so that InfoVersion can send 1 and be refused, while other callers
// get the version the structure belongs to.
BOOL Info(HANDLE database, WORD version = BY_HANDLE_DB_INFORMATION_VERSION)
{
    BY_HANDLE_DB_INFORMATION info{};
    info.wVersion = version;
    return CeGetDBInformationByHandle(database, &info);
}

// Also passed as a session and as a heap in the argument cases. It is const and not constexpr
// because reinterpret_cast is not allowed in a constant expression.
const HANDLE MadeUp = reinterpret_cast<HANDLE>(0x12345678);

// Every handle that is not an open database of a mounted volume.
std::vector<ErrorCase> BadHandleCases()
{
    std::vector<ErrorCase> cases;
    // Functions rather than handles, because the case list is built before a fixture exists; the
    // scene's handles are known only once SetUp has run.
    const std::pair<std::string, std::function<HANDLE(Scene&)>> handles[] = {
        {"Null", [](Scene&) -> HANDLE { return nullptr; }},
        {"Invalid", [](Scene&) { return INVALID_HANDLE_VALUE; }},
        {"MadeUp", [](Scene&) { return MadeUp; }},
        {"Closed", [](Scene& s) { return s.closed; }},
        {"OfUnmountedVolume", [](Scene& s) { return s.unmounted; }},
    };
    // Five handles with four calls each give 20 cases, named by joining the two, such as
    // "WriteNull" or "SeekClosed". CloseClosed below makes 21.
    for (const auto& entry : handles) {
        const std::string& name = entry.first;
        // A copy, which the lambdas then capture by value. A reference into the array would
        // dangle, since the cases run after this function has returned.
        const std::function<HANDLE(Scene&)> handle = entry.second;
        cases.push_back({"Write" + name, [handle](Scene& s) { return Write(handle(s)) == 0; }, ERROR_INVALID_HANDLE});
        cases.push_back({"Read" + name, [handle](Scene& s) { return Read(handle(s)) == 0; }, ERROR_INVALID_HANDLE});
        cases.push_back({"Seek" + name,
                         [handle](Scene& s) { return CeSeekDatabaseEx(handle(s), CEDB_SEEK_BEGINNING, 0, 0, nullptr) == 0; },
                         ERROR_INVALID_HANDLE});
        cases.push_back({"Info" + name, [handle](Scene& s) { return !Info(handle(s)); }, ERROR_INVALID_HANDLE});
    }
    // SetUp made the first CloseHandle call on this handle, so this is the second.
    cases.push_back({"CloseClosed", [](Scene& s) { return !CloseHandle(s.closed); }, ERROR_INVALID_HANDLE});
    return cases;
}

std::vector<ErrorCase> ArgumentCases()
{
    // Static, so that the lambda can name it without a capture and it still exists when the test
    // runs.
    static CEVOLUMEOPTIONS badVersion{};
    badVersion.wVersion = 2;
    // The path "\My Documents\..\..\x.vol" goes one directory down and two up, so it ends above
    // the device's root and is denied, as "\..\device.db" is. The path of 300 letters exceeds the
    // usual limit of 260 characters. CreateDuplicateName copies 8 characters, the seven of
    // "NUMBERS" and the terminator, and clashes with the "Numbers" made in SetUp, so names are
    // compared without regard to case.
    return {
        // Mounting.
        {"MountNullGuid", [](Scene&) { char16_t p[] = u"\\x"; return !CeMountDBVolEx(nullptr, p, nullptr, CREATE_ALWAYS); },
         ERROR_INVALID_PARAMETER},
        {"MountNullPath", [](Scene&) { CEGUID g; return !CeMountDBVolEx(&g, nullptr, nullptr, CREATE_ALWAYS); },
         ERROR_INVALID_PARAMETER},
        {"MountEmptyPath", [](Scene&) { return !MountPath(u""); }, ERROR_INVALID_PARAMETER},
        {"MountOptionsVersion", [](Scene&) { return !MountPath(u"\\x.vol", CREATE_ALWAYS, &badVersion); },
         ERROR_INVALID_PARAMETER},
        {"MountOutsideTheDevice", [](Scene&) { return !MountPath(u"\\..\\device.db", OPEN_EXISTING); },
         ERROR_ACCESS_DENIED},
        {"MountOutsideTheDeviceForWriting", [](Scene&) { return !MountPath(u"\\My Documents\\..\\..\\x.vol"); },
         ERROR_ACCESS_DENIED},
        {"MountBadName", [](Scene&) { return !MountPath(u"\\a:b.vol"); }, ERROR_INVALID_NAME},
        {"MountPathTooLong", [](Scene&) { return !MountPath(std::u16string(300, u'a').c_str()); },
         ERROR_FILENAME_EXCED_RANGE},
        // Unmounting.
        {"UnmountNull", [](Scene&) { return !CeUnmountDBVol(nullptr); }, ERROR_INVALID_PARAMETER},
        {"UnmountUnknown", [](Scene&) { CEGUID g{1, 2, 3, 4}; return !CeUnmountDBVol(&g); }, ERROR_INVALID_PARAMETER},
        {"UnmountInvalidGuid", [](Scene&) { CEGUID g; CREATE_INVALIDGUID(&g); return !CeUnmountDBVol(&g); },
         ERROR_INVALID_PARAMETER},
        // Creating databases.
        {"CreateNullGuid", [](Scene&) { CEDBASEINFOEX i{}; return CeCreateDatabaseWithProps(nullptr, &i, 0, nullptr) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreateNullInfo", [](Scene& s) { return CeCreateDatabaseWithProps(&s.writing, nullptr, 0, nullptr) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreateUnknownVolume", [](Scene&) { CEGUID g{1, 2, 3, 4}; return Create(g, [](CEDBASEINFOEX&) {}) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreateInfoVersion", [](Scene& s) { return Create(s.writing, [](CEDBASEINFOEX& i) { i.wVersion = 1; }) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreateWithoutName",
         [](Scene& s) { return Create(s.writing, [](CEDBASEINFOEX& i) { i.szDbaseName[0] = 0; }) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreateNameNotTerminated",
         [](Scene& s) {
             // Fills the array to its last element, so no terminator is left and the name has no
             // end within the structure.
             return Create(s.writing, [](CEDBASEINFOEX& i) { std::fill(std::begin(i.szDbaseName), std::end(i.szDbaseName), u'n'); }) == 0;
         },
         ERROR_INVALID_PARAMETER},
        {"CreateDuplicateName",
         [](Scene& s) { return Create(s.writing, [](CEDBASEINFOEX& i) { std::char_traits<char16_t>::copy(i.szDbaseName, u"NUMBERS", 8); }) == 0; },
         ERROR_DUP_NAME},
        {"CreateTooManySortOrders",
         [](Scene& s) { return Create(s.writing, [](CEDBASEINFOEX& i) { i.wNumSortOrder = CEDB_MAXSORTORDER + 1; }) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreateSortOnUndefinedProperty",
         [](Scene& s) {
             return Create(s.writing, [](CEDBASEINFOEX& i) {
                        i.wNumSortOrder = 1;
                        // Sorts by property number 9, while the database being defined has only
                        // Number, whose number is 1.
                        i.rgSortSpecs[0] = SortSpec({{MAKELONG(CEVT_I4, 9), 0}});
                    }) == 0;
         },
         ERROR_INVALID_PARAMETER},
        {"CreateSortFlagNotServed",
         [](Scene& s) {
             return Create(s.writing, [](CEDBASEINFOEX& i) {
                        i.wNumSortOrder = 1;
                        // The property is defined this time, so the flag is the only thing to
                        // refuse, and the error is ERROR_NOT_SUPPORTED rather than
                        // ERROR_INVALID_PARAMETER.
                        i.rgSortSpecs[0] = SortSpec({{Number, 0x10}});
                    }) == 0;
         },
         ERROR_NOT_SUPPORTED},
        {"CreateUnknownValueType",
         [](Scene& s) { return Create(s.writing, [](CEDBASEINFOEX&) {}, {PropertySpec(MAKELONG(100, 1))}) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreatePropertyTwice",
         [](Scene& s) { return Create(s.writing, [](CEDBASEINFOEX&) {}, {PropertySpec(Number), PropertySpec(Number)}) == 0; },
         ERROR_INVALID_PARAMETER},
        {"CreateInReadVolume", [](Scene& s) { return Create(s.reading, [](CEDBASEINFOEX&) {}) == 0; },
         ERROR_ACCESS_DENIED},
        // Opening databases.
        {"OpenWithSession", [](Scene& s) { return OpenIn(&s.reading, u"Numbers", 0, MadeUp) == INVALID_HANDLE_VALUE; },
         ERROR_INVALID_HANDLE},
        {"OpenWithNotifications",
         [](Scene& s) { CENOTIFYREQUEST r{}; return OpenIn(&s.reading, u"Numbers", 0, nullptr, &r) == INVALID_HANDLE_VALUE; },
         ERROR_NOT_SUPPORTED},
        {"OpenNullGuid", [](Scene&) { return OpenIn(nullptr, u"Numbers") == INVALID_HANDLE_VALUE; }, ERROR_INVALID_PARAMETER},
        {"OpenNoName", [](Scene& s) { return OpenIn(&s.reading, nullptr) == INVALID_HANDLE_VALUE; }, ERROR_INVALID_PARAMETER},
        {"OpenUnknownName", [](Scene& s) { return OpenIn(&s.reading, u"Nope") == INVALID_HANDLE_VALUE; }, ERROR_FILE_NOT_FOUND},
        {"OpenUnknownOid",
         [](Scene& s) {
             // With a null name the database is looked up by this id, which must belong to no
             // object in the volume.
             CEOID oid = 0x7FFF0000;
             return CeOpenDatabaseInSession(nullptr, &s.reading, &oid, nullptr, nullptr, 0, nullptr) == INVALID_HANDLE_VALUE;
         },
         ERROR_FILE_NOT_FOUND},
        {"OpenUnknownFlags", [](Scene& s) { return OpenIn(&s.reading, u"Numbers", 0x100) == INVALID_HANDLE_VALUE; },
         ERROR_INVALID_PARAMETER},
        {"OpenUnknownVolume", [](Scene&) { CEGUID g{1, 2, 3, 4}; return OpenIn(&g, u"Numbers") == INVALID_HANDLE_VALUE; },
         ERROR_INVALID_PARAMETER},
        // Writing, reading, information.
        {"WriteInReadVolume", [](Scene& s) { return Write(s.reader) == 0; }, ERROR_ACCESS_DENIED},
        {"WriteExistingRecord", [](Scene& s) { return Write(s.writer, 5) == 0; }, ERROR_NOT_SUPPORTED},
        {"WriteNoValues", [](Scene& s) { return CeWriteRecordProps(s.writer, 0, 0, nullptr) == 0; }, ERROR_INVALID_PARAMETER},
        {"ReadNullCount", [](Scene& s) { return Read(s.reader, CEDB_ALLOWREALLOC, true) == 0; }, ERROR_INVALID_PARAMETER},
        {"ReadNullBuffer", [](Scene& s) { return Read(s.reader, CEDB_ALLOWREALLOC, false, true) == 0; },
         ERROR_INVALID_PARAMETER},
        {"ReadUnknownFlags", [](Scene& s) { return Read(s.reader, 0x10) == 0; }, ERROR_INVALID_PARAMETER},
        {"ReadWithHeap", [](Scene& s) { return Read(s.reader, CEDB_ALLOWREALLOC, false, false, MadeUp) == 0; },
         ERROR_NOT_SUPPORTED},
        {"ReadEmptyList",
         [](Scene& s) {
             // A count of 0 is accepted with a null list, where it means all properties, as in
             // Read(). Here the list is not null, so the call asks for an empty selection and is
             // refused.
             WORD count = 0;
             CEPROPID list[1] = {Number};
             LPBYTE buffer = nullptr;
             DWORD size = 0;
             return CeReadRecordPropsEx(s.reader, CEDB_ALLOWREALLOC, &count, list, &buffer, &size, nullptr) == 0;
         },
         ERROR_INVALID_PARAMETER},
        {"ReadInVolumeBeingWritten", [](Scene& s) { return Read(s.writer) == 0; }, ERROR_NOT_SUPPORTED},
        {"InfoVersion", [](Scene& s) { return !Info(s.reader, 1); }, ERROR_INVALID_PARAMETER},
        {"InfoNull", [](Scene& s) { return !CeGetDBInformationByHandle(s.reader, nullptr); }, ERROR_INVALID_PARAMETER},
    };
}

// Both tables run through the same TEST_P, and each case gets a fresh scene from SetUp. The
// generated names must be unique within one instantiation, so a new case needs a name its table
// does not have yet.
INSTANTIATE_TEST_SUITE_P(BadHandles, ApiErrors, ::testing::ValuesIn(BadHandleCases()), NameOfCase());
INSTANTIATE_TEST_SUITE_P(BadArguments, ApiErrors, ::testing::ValuesIn(ArgumentCases()), NameOfCase());

TEST_F(ApiErrors, AnOpenDatabaseCloses)
{
    // Opens a handle of its own instead of closing scene.reader, which TearDown closes.
    const HANDLE database = Open(scene.reading, u"Numbers");
    EXPECT_TRUE(CloseHandle(database));
    EXPECT_FALSE(CloseHandle(database));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace nimbrel::test
