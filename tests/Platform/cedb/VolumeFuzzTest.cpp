// Mutated volume files fed to the mount and the reader, volumes sealed
// properly around mutated content, and mutated record and definition
// messages fed to their decoders: nothing crashes, no mutated file mounts,
// and content that is authentic but malformed is refused as damaged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "VolumeFixture.h"
#include "VolumeSealer.h"
#include "cedb/ByteCodec.h"
#include "cedb/DatabaseDefinition.h"
#include "cedb/Record.h"

namespace nimbrel::test {
namespace {

constexpr char16_t VolumePath[] = u"\\fuzz.nbk";
constexpr char16_t Password[] = u"fuzz";

using Bytes = std::vector<std::uint8_t>;

// Draws all its choices from one seeded generator, so a run can be repeated and the index in a
// failure message leads back to the same mutation. An extra draw anywhere shifts all that follow.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    // Gives a number from 0 to n - 1. For n of 0 it returns 0, since n - 1 would wrap around to
    // the largest size.
    std::size_t Below(std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(random_) : 0; }

    // One to four random edits: flipped bits, changed, inserted, removed or
    // repeated bytes, a cut, two stretches swapped.
    Bytes Mutate(Bytes bytes)
    {
        const std::size_t edits = 1 + Below(4);
        for (std::size_t e = 0; e < edits; ++e) {
            // The position is drawn anew for each edit because the size changes. It may equal the
            // size, so bytes can also be inserted at the very end; the edits that touch an
            // existing byte check for that first.
            const std::size_t at = Below(bytes.size() + 1);
            switch (Below(7)) {
            case 0:
                if (at < bytes.size())
                    bytes[at] ^= static_cast<std::uint8_t>(1u << Below(8));
                break;
            case 1:
                if (at < bytes.size())
                    bytes[at] = static_cast<std::uint8_t>(Below(256));
                break;
            case 2:
                bytes.insert(bytes.begin() + at, static_cast<std::uint8_t>(Below(256)));
                break;
            case 3:
                if (at < bytes.size())
                    bytes.erase(bytes.begin() + at, bytes.begin() + at + std::min<std::size_t>(1 + Below(64), bytes.size() - at));
                break;
            case 4: {
                // The length is cut to what is left after the position and is 0 at the end, where
                // nothing is repeated. The stretch is copied first because a vector cannot insert
                // a range of its own elements.
                const std::size_t length = std::min<std::size_t>(1 + Below(64), bytes.size() - std::min(at, bytes.size()));
                const Bytes copy(bytes.begin() + at, bytes.begin() + at + length);
                bytes.insert(bytes.begin() + at, copy.begin(), copy.end());
                break;
            }
            case 5:
                // Keeps the first bytes up to the position: 0 empties the message and the full
                // size changes nothing.
                bytes.resize(at);
                break;
            case 6: {
                const std::size_t other = Below(bytes.size() + 1);
                // The swapped stretches must neither run past the end nor overlap. With 100 bytes
                // and starts at 10 and 30, the later start leaves 70 bytes and the gap is 20, so
                // at most 20 are swapped. Equal starts give 0 and no swap.
                const std::size_t length = std::min<std::size_t>(
                    {1 + Below(48), bytes.size() - std::max(at, other), at > other ? at - other : other - at});
                if (length)
                    std::swap_ranges(bytes.begin() + at, bytes.begin() + at + length, bytes.begin() + other);
                break;
            }
            }
        }
        return bytes;
    }

private:
    std::mt19937 random_;
};

class Fuzzing : public VolumeTest {
protected:
    // Returns the bytes of a real volume with six messages. The file is read only after the
    // unmount, when the volume has been written out.
    Bytes MakeVolume()
    {
        CEGUID guid = MustMount(VolumePath, Password, CREATE_ALWAYS);
        CreateMessageDatabase(guid);
        const HANDLE database = Open(guid, u"SMS");
        for (int i = 0; i < 6; ++i) {
            std::u16string text(static_cast<std::size_t>(5 + 7 * i), u'x');
            // The times come out as 100, 104, 108, 101, 105 and 109, distinct and out of order, so
            // the descending sort has work to do. The first three messages go to folder 0, the
            // others to folder 1.
            auto values = MessageValues(i / 3, 100 + (i * 37) % 11, text, i & 1);
            EXPECT_NE(CeWriteRecordProps(database, 0, 8, values.data()), 0u);
        }
        CloseHandle(database);
        EXPECT_TRUE(CeUnmountDBVol(&guid));
        std::ifstream in(HostPath(VolumePath), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteBytesTo(const Bytes& bytes)
    {
        // Truncating matters: a mutation may be shorter than the file before it, and the old tail
        // would otherwise stay behind.
        std::ofstream out(HostPath(VolumePath), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Mounts the bytes and, when that works, reads everything.
    bool MountAndRead(const Bytes& bytes)
    {
        WriteBytesTo(bytes);
        CEGUID guid{};
        if (!Mount(VolumePath, Password, OPEN_EXISTING, guid))
            return false;
        const HANDLE database = Open(guid, u"SMS");
        ReadAll(database);
        CloseHandle(database);
        CeUnmountDBVol(&guid);
        return true;
    }
};

TEST_F(Fuzzing, MutatedVolumesNeverMount)
{
    const Bytes original = MakeVolume();
    // The untouched bytes must mount, or the refusals below would prove nothing about the
    // mutations.
    ASSERT_TRUE(MountAndRead(original));
    Mutator mutator(0x5EEDCEDB);
    int tried = 0;
    for (int i = 0; i < 1500; ++i) {
        const Bytes mutated = mutator.Mutate(original);
        // Edits can cancel out or change nothing, such as a cut at the full size. Those bytes are
        // still a good volume and would mount.
        if (mutated == original)
            continue;
        ++tried;
        EXPECT_FALSE(MountAndRead(mutated)) << "mutation " << i;
    }
    // Keeps the test from passing on skipped rounds: at most 99 of the 1500 may leave the volume
    // unchanged.
    EXPECT_GT(tried, 1400);
}

// The messages of a volume with one "SMS" database of `records` messages.
std::vector<Bytes> VolumeMessages(int records)
{
    cedb::DatabaseDefinition definition;
    definition.oid = 1;
    definition.name = u"SMS";
    definition.properties = {{PropFolder, DB_PROP_NOTNULL}, {PropTime, DB_PROP_NOTNULL}, {PropRecipientName, 0},
                             {PropRecipientNumber, 0}, {PropSenderName, 0}, {PropSenderNumber, 0}, {PropText, 0},
                             {PropRead, 0}};
    definition.sortOrders = {{{{PropTime, CEDB_SORT_DESCENDING}}}};
    definition.recordCount = static_cast<DWORD>(records);
    std::vector<Bytes> messages(2);
    cedb::ByteWriter volume(messages[0]);
    volume.U8('V');
    volume.U32(1);
    // With five records this is 7, one past the last record's oid: the database takes oid 1 and
    // the records 2 to 6.
    volume.U32(static_cast<std::uint32_t>(2 + records));
    cedb::ByteWriter database(messages[1]);
    database.U8('D');
    // The first two messages must be finished before the loop below, as growing the vector may
    // move the elements their writers fill.
    definition.Encode(database);
    for (int i = 0; i < records; ++i) {
        std::u16string text(static_cast<std::size_t>(3 + i), u'm');
        // Times fall from 900 by one per record, so the messages are already laid out in the
        // database's descending order.
        auto values = MessageValues(i % 2, 900 - i, text, 1);
        messages.emplace_back();
        EXPECT_EQ(cedb::EncodeRecord(static_cast<CEOID>(2 + i), values.data(), 8, definition, messages.back()),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    Bytes end;
    cedb::ByteWriter endWriter(end);
    endWriter.U8('E');
    endWriter.U32(1);
    // The end message repeats the number of records, which has to agree with the record messages
    // before it.
    endWriter.U64(static_cast<std::uint64_t>(records));
    messages.push_back(end);
    return messages;
}

TEST_F(Fuzzing, AuthenticContentThatIsMalformedIsRefusedAsDamaged)
{
    const auto messages = VolumeMessages(5);
    // The volume sealed from the format's description mounts and reads.
    WriteBytesTo(SealVolume(messages, Password));
    CEGUID guid = MustMount(VolumePath, Password, OPEN_EXISTING);
    HANDLE database = Open(guid, u"SMS");
    // Reading all five records back shows that the unchanged messages are accepted, so a later
    // refusal is due to the change made to them.
    EXPECT_EQ(ReadAll(database).size(), 5u);
    CloseHandle(database);
    CeUnmountDBVol(&guid);

    Mutator mutator(0xC0FFEE);
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        // Each round starts from the intact messages, so one change at most separates a volume
        // from a good one: a message mutated, dropped, doubled or swapped with another.
        std::vector<Bytes> changed = messages;
        switch (mutator.Below(4)) {
        case 0: {
            auto& message = changed[mutator.Below(changed.size())];
            message = mutator.Mutate(message);
            break;
        }
        case 1:
            changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(mutator.Below(changed.size())));
            break;
        case 2: {
            const std::size_t at = mutator.Below(changed.size());
            changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at), changed[at]);
            break;
        }
        case 3:
            std::swap(changed[mutator.Below(changed.size())], changed[mutator.Below(changed.size())]);
            break;
        }
        // Both picks of a swap can fall on the same message, and a mutation can have no effect;
        // such rounds say nothing about damage.
        if (changed.empty() || changed == messages)
            continue;
        // Sealing after the change, with the right password, gets the content past decryption, so
        // the refusal has to come from checking the messages themselves.
        WriteBytesTo(SealVolume(changed, Password));
        if (Mount(VolumePath, Password, OPEN_EXISTING, guid)) {
            // A change that still makes a whole volume (a text changed, say)
            // mounts; everything in it can be read.
            database = Open(guid, u"SMS");
            if (database != INVALID_HANDLE_VALUE) {
                ReadAll(database);
                CloseHandle(database);
            }
            CeUnmountDBVol(&guid);
            continue;
        }
        // Mount was the last call made, so this is still its error. A wrong code, such as one for
        // a bad password, would fail here.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << "mutation " << i;
        ++refused;
    }
    // Over half of the 600 rounds must end in a refusal, so a mount that accepted nearly
    // everything could not pass.
    EXPECT_GT(refused, 300);
}

TEST_F(Fuzzing, DecodersRejectOrAcceptMutatedMessagesSafely)
{
    // A definition and a record as the volume stores them.
    cedb::DatabaseDefinition definition;
    definition.oid = 7;
    definition.name = u"SMS";
    definition.properties = {{PropFolder, DB_PROP_NOTNULL}, {PropTime, DB_PROP_NOTNULL}, {PropText, 0}};
    definition.sortOrders = {{{{PropTime, CEDB_SORT_DESCENDING}}}};
    definition.recordCount = 3;
    Bytes encodedDefinition;
    cedb::ByteWriter writer(encodedDefinition);
    definition.Encode(writer);

    std::u16string text = u"hello there";
    auto values = MessageValues(1, 12345, text, 1);
    // The definition above knows three properties while a backup record has eight, so the record
    // is encoded against a copy that lists all of its own.
    cedb::DatabaseDefinition full = definition;
    full.properties.clear();
    for (const auto& value : values)
        full.properties.push_back({value.propid, 0});
    // MAKELONG puts the id in the high word, so comparing whole property ids orders by id 1 to 8,
    // whatever the types are.
    std::sort(full.properties.begin(), full.properties.end(),
              [](const auto& a, const auto& b) { return a.propid < b.propid; });
    Bytes encodedRecord;
    ASSERT_EQ(cedb::EncodeRecord(9, values.data(), 8, full, encodedRecord), static_cast<DWORD>(ERROR_SUCCESS));

    cedb::Record record;
    // The unmutated record has to decode with all eight values before mutations of it mean
    // anything.
    ASSERT_TRUE(record.Decode(encodedRecord));
    EXPECT_EQ(record.Values().size(), 8u);
    Mutator mutator(42);
    // Both mutations start from the intact encoding each time, so damage does not pile up. The one
    // Record is decoded into again and again, so values left over from a longer message would show
    // up in the bounds check.
    for (int i = 0; i < 20000; ++i) {
        const Bytes mutatedRecord = mutator.Mutate(encodedRecord);
        if (record.Decode(mutatedRecord)) {
            // Whatever decodes stays within its bytes.
            for (const auto& value : record.Values())
                ASSERT_LE(value.offset + value.length, mutatedRecord.size());
        }
        const Bytes mutatedDefinition = mutator.Mutate(encodedDefinition);
        cedb::ByteReader reader(mutatedDefinition);
        cedb::DatabaseDefinition decoded;
        if (decoded.Decode(reader)) {
            // A mutated count must not get through as more sort orders than a database may have.
            EXPECT_LE(decoded.sortOrders.size(), static_cast<std::size_t>(CEDB_MAXSORTORDER));
        }
    }
}

}  // namespace
}  // namespace nimbrel::test
