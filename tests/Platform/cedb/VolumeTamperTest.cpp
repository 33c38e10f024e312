// A volume file opens only with its password and only whole: a wrong
// password, any cut, any changed byte, frames moved about, bytes added and
// files of another kind are all refused at the mount.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "VolumeFixture.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

constexpr char16_t VolumePath[] = u"\\My Documents\\tamper.nbk";
constexpr char16_t Password[] = u"correct horse";
// Frames start here. The header is 16 bytes of fixed fields, two 8-byte limits, a 16-byte salt and
// a 24-byte stream header; the offsets in the cut and flip tables below rely on this layout.
constexpr std::size_t HeaderSize = 72;

using Bytes = std::string;

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation matters: without it a shorter version would keep the tail of the file it replaces.
// The stream closes on return, so the bytes are written out before the mount that follows.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Where each frame of the stream starts, and where the file ends.
std::vector<std::size_t> FrameStarts(const Bytes& bytes)
{
    std::vector<std::size_t> starts;
    std::size_t at = HeaderSize;
    // Goes on only while a whole 4-byte length is left to read.
    while (at + 4 <= bytes.size()) {
        starts.push_back(at);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // The length is stored low byte first and does not count its own four bytes: 2A 01 00 00
        // is 298, so the next frame starts 302 bytes on. The top byte is widened before the shift,
        // which could otherwise overflow an int.
        at += 4 + (p[0] | (p[1] << 8) | (p[2] << 16) | (std::size_t{p[3]} << 24));
    }
    // The end goes in as a last entry, so frame i runs from starts[i] to starts[i + 1] and the
    // list is one longer than the number of frames.
    starts.push_back(at);
    return starts;
}

class Tampering : public VolumeTest {
protected:
    // A volume with a few messages, its bytes kept as `original`.
    void SetUp() override
    {
        original = MakeVolume(VolumePath, 5);
    }

    Bytes MakeVolume(const std::u16string& path, int records)
    {
        CEGUID guid = MustMount(path, Password, CREATE_ALWAYS);
        CreateMessageDatabase(guid);
        const HANDLE database = Open(guid, u"SMS");
        for (int i = 0; i < records; ++i) {
            // The texts differ in one letter only, so two volumes with the same number of records
            // come out at the same size, which the splicing test needs.
            std::u16string text = u"message number " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            auto values = MessageValues(i % 2, 1000 - i, text, i % 2);
            EXPECT_NE(CeWriteRecordProps(database, 0, 8, values.data()), 0u);
        }
        CloseHandle(database);
        EXPECT_TRUE(CeUnmountDBVol(&guid));
        return ReadBytes(HostPath(path));
    }

    // The error of mounting these bytes as the volume; 0 when it mounts.
    DWORD MountError(const Bytes& bytes, const char16_t* password = Password)
    {
        // Overwrites the volume on disk on each call, so tests change copies of the bytes kept in
        // memory and can call this repeatedly. A mount that succeeds is undone at once, leaving
        // the path free for the next call.
        WriteBytes(HostPath(VolumePath), bytes);
        CEGUID guid{};
        if (Mount(VolumePath, password, OPEN_EXISTING, guid)) {
            CeUnmountDBVol(&guid);
            return 0;
        }
        EXPECT_TRUE(CHECK_INVALIDGUID(&guid));
        return GetLastError();
    }

    Bytes original;
};

// The control for the other tests: it shows that writing the bytes back does no harm by itself, so
// a refusal elsewhere comes from the change made there.
TEST_F(Tampering, TheOriginalMounts)
{
    EXPECT_EQ(MountError(original), 0u);
}

// Near misses count as wrong: one letter in another case, a trailing space, and an empty or absent
// password.
TEST_F(Tampering, AWrongPasswordIsRefused)
{
    EXPECT_EQ(MountError(original, u"correct horsE"), static_cast<DWORD>(ERROR_INVALID_PASSWORD));
    EXPECT_EQ(MountError(original, u""), static_cast<DWORD>(ERROR_INVALID_PASSWORD));
    EXPECT_EQ(MountError(original, nullptr), static_cast<DWORD>(ERROR_INVALID_PASSWORD));
    EXPECT_EQ(MountError(original, u"correct horse "), static_cast<DWORD>(ERROR_INVALID_PASSWORD));
}

TEST_F(Tampering, APasswordOfAllFortyCharactersIsRefusedAndThirtyNineWork)
{
    CEGUID guid{};
    CEVOLUMEOPTIONS options{};
    options.wVersion = CEVOLUMEOPTIONS_VERSION;
    options.dwFlags = CEDB_PASSWORD;
    // Fills the array to its last unit, leaving no room for a terminator. Ending it one unit
    // earlier, below, gives the longest password that is accepted, and the same options must then
    // open the volume again.
    std::fill(std::begin(options.wszPassword), std::end(options.wszPassword), u'p');
    char16_t path[] = u"\\long.nbk";
    EXPECT_FALSE(CeMountDBVolEx(&guid, path, &options, CREATE_ALWAYS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    options.wszPassword[CEDB_MAXPASSWORDLENGTH - 1] = u'\0';
    ASSERT_TRUE(CeMountDBVolEx(&guid, path, &options, CREATE_ALWAYS));
    ASSERT_TRUE(CeUnmountDBVol(&guid));
    ASSERT_TRUE(CeMountDBVolEx(&guid, path, &options, OPEN_EXISTING));
    CeUnmountDBVol(&guid);
}

// The length is a function because frame positions are known only once SetUp has made the volume.
struct CutCase {
    std::string name;
    // The length kept, from the file's length.
    std::size_t (*length)(std::size_t size, const std::vector<std::size_t>& frames);
    DWORD error;
};

class Cuts : public Tampering, public ::testing::WithParamInterface<CutCase> {};

TEST_P(Cuts, AreRefused)
{
    const std::size_t length = GetParam().length(original.size(), FrameStarts(original));
    // Makes sure that the case really shortens the file.
    ASSERT_LT(length, original.size());
    EXPECT_EQ(MountError(original.substr(0, length)), GetParam().error);
}

using Frames = std::vector<std::size_t>;

// The border is the 72-byte header: anything shorter is not recognised as a volume, while a whole
// header with an incomplete stream is damaged data. WithoutFinalFrame cuts at the last frame's
// start, the entry before the end in the list. What remains is whole frames that authenticate, so
// only the missing final one gives the cut away.
INSTANTIATE_TEST_SUITE_P(
    Cedb, Cuts,
    ::testing::Values(
        CutCase{"Empty", [](std::size_t, const Frames&) -> std::size_t { return 0; }, ERROR_BAD_FORMAT},
        CutCase{"OneByte", [](std::size_t, const Frames&) -> std::size_t { return 1; }, ERROR_BAD_FORMAT},
        CutCase{"Magic", [](std::size_t, const Frames&) -> std::size_t { return 8; }, ERROR_BAD_FORMAT},
        CutCase{"BeforeStreamHeader", [](std::size_t, const Frames&) -> std::size_t { return 48; },
                ERROR_BAD_FORMAT},
        CutCase{"HeaderLessOne", [](std::size_t, const Frames&) -> std::size_t { return 71; }, ERROR_BAD_FORMAT},
        CutCase{"HeaderOnly", [](std::size_t, const Frames&) -> std::size_t { return 72; }, ERROR_INVALID_DATA},
        CutCase{"InFirstLength", [](std::size_t, const Frames&) -> std::size_t { return 74; }, ERROR_INVALID_DATA},
        CutCase{"InFirstFrame", [](std::size_t, const Frames& f) { return f[1] - 1; }, ERROR_INVALID_DATA},
        CutCase{"AfterFirstFrame", [](std::size_t, const Frames& f) { return f[1]; }, ERROR_INVALID_DATA},
        CutCase{"AfterDatabase", [](std::size_t, const Frames& f) { return f[2]; }, ERROR_INVALID_DATA},
        CutCase{"Middle", [](std::size_t size, const Frames&) { return size / 2; }, ERROR_INVALID_DATA},
        CutCase{"WithoutFinalFrame", [](std::size_t, const Frames& f) { return f[f.size() - 2]; },
                ERROR_INVALID_DATA},
        CutCase{"LastByte", [](std::size_t size, const Frames&) { return size - 1; }, ERROR_INVALID_DATA}),
    NameOfCase());

TEST_F(Tampering, ACutAtAnyLengthIsRefused)
{
    for (std::size_t length = 0; length < original.size(); ++length) {
        const DWORD error = MountError(original.substr(0, length));
        EXPECT_TRUE(error == ERROR_BAD_FORMAT || error == ERROR_INVALID_DATA) << "length " << length << ": " << error;
    }
}

struct FlipCase {
    std::string name;
    std::size_t (*offset)(std::size_t size);
    unsigned char mask;
    std::set<DWORD> errors;
};

class Flips : public Tampering, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(Flips, AreRefused)
{
    Bytes changed = original;
    // With a mask that is not zero, the exclusive or is certain to change the byte.
    changed[GetParam().offset(original.size())] ^= static_cast<char>(GetParam().mask);
    EXPECT_EQ(GetParam().errors.count(MountError(changed)), 1u);
}

const std::set<DWORD> NotThisFormat = {ERROR_BAD_FORMAT};
// A first frame that does not authenticate is reported as a wrong password, since a wrong key and
// a changed header or first frame look the same from there.
const std::set<DWORD> WrongKey = {ERROR_INVALID_PASSWORD};
// Once the first frame has opened, the key is known to be right, so a later failure means damage.
const std::set<DWORD> Damaged = {ERROR_INVALID_DATA};

// The two length cases differ in size. Flipping the low bit at offset 72 moves the length by one,
// so a frame can still be read but fails to authenticate. Flipping 0x40 at offset 75 adds 1 GiB,
// far past the end of the file, which counts as damage.
INSTANTIATE_TEST_SUITE_P(
    Cedb, Flips,
    ::testing::Values(FlipCase{"Magic", [](std::size_t) -> std::size_t { return 0; }, 0x01, NotThisFormat},
                      FlipCase{"Version", [](std::size_t) -> std::size_t { return 8; }, 0x02, NotThisFormat},
                      FlipCase{"Reserved", [](std::size_t) -> std::size_t { return 11; }, 0x80, NotThisFormat},
                      FlipCase{"KeyDerivation", [](std::size_t) -> std::size_t { return 12; }, 0x01, NotThisFormat},
                      FlipCase{"OpsLimitOutOfRange", [](std::size_t) -> std::size_t { return 23; }, 0x80,
                               NotThisFormat},
                      // Limits that are allowed but not the ones used: another key.
                      FlipCase{"OpsLimit", [](std::size_t) -> std::size_t { return 16; }, 0x02, WrongKey},
                      FlipCase{"MemLimit", [](std::size_t) -> std::size_t { return 25; }, 0x01, WrongKey},
                      FlipCase{"Salt", [](std::size_t) -> std::size_t { return 40; }, 0x10, WrongKey},
                      FlipCase{"StreamHeader", [](std::size_t) -> std::size_t { return 60; }, 0x01, WrongKey},
                      FlipCase{"FirstFrameLength", [](std::size_t) -> std::size_t { return 72; }, 0x01, WrongKey},
                      FlipCase{"FirstFrameLengthHigh", [](std::size_t) -> std::size_t { return 75; }, 0x40, Damaged},
                      FlipCase{"FirstFrame", [](std::size_t) -> std::size_t { return 80; }, 0x01, WrongKey},
                      FlipCase{"Middle", [](std::size_t size) { return size / 2; }, 0x01, Damaged},
                      FlipCase{"LastByte", [](std::size_t size) { return size - 1; }, 0x80, Damaged}),
    NameOfCase());

// Covers the offsets the table does not name. The error depends on which part was hit, so any of
// the three will do, but a mount that succeeds gives 0 and fails.
TEST_F(Tampering, AChangedByteAtAnyOffsetIsRefused)
{
    for (std::size_t offset = 0; offset < original.size(); ++offset) {
        Bytes changed = original;
        changed[offset] ^= 0x04;
        const DWORD error = MountError(changed);
        EXPECT_TRUE(error == ERROR_BAD_FORMAT || error == ERROR_INVALID_PASSWORD || error == ERROR_INVALID_DATA)
            << "offset " << offset << ": " << error;
    }
}

TEST_F(Tampering, FramesMovedRemovedOrRepeatedAreRefused)
{
    const auto frames = FrameStarts(original);
    // Frames: volume, database, five records, end.
    ASSERT_EQ(frames.size(), 9u);
    // A frame is taken with its length field, so the pieces can be joined again in any order and
    // still parse.
    auto frame = [&](std::size_t i) { return original.substr(frames[i], frames[i + 1] - frames[i]); };
    const Bytes head = original.substr(0, frames[2]);
    // Each frame here is genuine and the total size is unchanged, so only the order is wrong.
    Bytes swapped = head + frame(3) + frame(2) + frame(4) + frame(5) + frame(6) + frame(7);
    Bytes removed = head + frame(2) + frame(4) + frame(5) + frame(6) + frame(7);
    Bytes repeated = head + frame(2) + frame(2) + frame(3) + frame(4) + frame(5) + frame(6) + frame(7);
    // The final frame comes straight after the volume frame: the stream has its proper end, but
    // what lies between is missing.
    Bytes endFirst = original.substr(0, frames[1]) + frame(7);
    ASSERT_EQ(swapped.size(), original.size());
    EXPECT_EQ(MountError(swapped), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(MountError(removed), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(MountError(repeated), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(MountError(endFirst), static_cast<DWORD>(ERROR_INVALID_DATA));
    // Nothing may follow the final frame, be it a stray byte or a second copy of that frame.
    EXPECT_EQ(MountError(original + "x"), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(MountError(original + frame(7)), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(Tampering, PartsOfTwoVolumesDoNotMakeOne)
{
    // Same password, same content: only the salt and the stream keys differ.
    const Bytes other = MakeVolume(u"\\other.nbk", 5);
    // Equal sizes let the offsets found in one volume be used to cut the other.
    ASSERT_EQ(other.size(), original.size());
    const auto frames = FrameStarts(original);
    // A foreign header brings another salt, so the first frame already fails and the error is that
    // of a wrong password. In the second splice the first three frames are the volume's own and
    // open, so the foreign frame after them counts as damage.
    EXPECT_EQ(MountError(other.substr(0, HeaderSize) + original.substr(HeaderSize)),
              static_cast<DWORD>(ERROR_INVALID_PASSWORD));
    EXPECT_EQ(MountError(original.substr(0, frames[3]) + other.substr(frames[3])),
              static_cast<DWORD>(ERROR_INVALID_DATA));
}

struct ForeignCase {
    std::string name;
    Bytes bytes;
};

class ForeignFiles : public Tampering, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFiles, AreNotVolumes)
{
    EXPECT_EQ(MountError(GetParam().bytes), static_cast<DWORD>(ERROR_BAD_FORMAT));
}

// Contents with zero bytes are given an explicit length, as a plain literal would end at its first
// zero. Except for Text, the files are longer than the 72-byte header, so they are refused for
// their content and not for being short.
INSTANTIATE_TEST_SUITE_P(
    Cedb, ForeignFiles,
    ::testing::Values(ForeignCase{"Text", "FROM\tTO\tTEXT\r\n\"a\"\t\"b\"\t\"hello\"\r\n"},
                      ForeignCase{"Sqlite", Bytes("SQLite format 3\0", 16) + Bytes(4080, '\0')},
                      ForeignCase{"Png", Bytes("\x89PNG\r\n\x1a\n", 8) + Bytes(200, 'x')},
                      ForeignCase{"Zeros", Bytes(4096, '\0')},
                      ForeignCase{"Utf16Export", Bytes("\xFF\xFE\"\0a\0\"\0\t\0", 10) + Bytes(100, 'a')}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
