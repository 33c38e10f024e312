/*
 * Decrypts a volume file from its header to its end message before handing it out, then serves
 * cursors that read it again from remembered stream positions. The walk has one fixed order: the
 * volume message, then for each database its definition and its records once per sequence, then an
 * end message with totals. Later calls rely on what the walk stored: the definitions, the sequence
 * starts and the file size. Requests to write are refused with ERROR_ACCESS_DENIED.
 */
#include "cedb/ReadableVolume.h"

#include "cedb/ByteCodec.h"
#include "cedb/KeyDerivation.h"
#include "cedb/Record.h"
#include "cedb/RecordCursor.h"
#include "cedb/SecretKey.h"
#include "cedb/VolumeFormat.h"
#include "winerror.h"

namespace nimbrel::cedb {
namespace {

constexpr unsigned char TagMessage = crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
constexpr unsigned char TagFinal = crypto_secretstream_xchacha20poly1305_TAG_FINAL;

bool IsType(const std::vector<std::uint8_t>& message, MessageType type)
{
    return !message.empty() && message[0] == static_cast<std::uint8_t>(type);
}

// Any failure after the first message means the file was cut short or changed.
DWORD Damaged(DWORD error)
{
    return error == ERROR_HANDLE_EOF ? ERROR_INVALID_DATA : error;
}

}  // namespace

DWORD ReadableVolume::Mount(const std::filesystem::path& path, std::span<const std::uint8_t> password,
                            std::shared_ptr<Volume>& volume)
{
    // The constructor is private, so make_shared cannot reach it. The caller's pointer is assigned
    // only after Verify succeeds, so a failed mount leaves it as it was.
    std::shared_ptr<ReadableVolume> mounted(new ReadableVolume);
    if (const DWORD error = HostFile::OpenForReading(path, mounted->file_))
        return error;
    if (const DWORD error = mounted->Verify(password))
        return error;
    volume = std::move(mounted);
    return ERROR_SUCCESS;
}

DWORD ReadableVolume::Verify(std::span<const std::uint8_t> password)
{
    if (const DWORD error = file_.Size(size_))
        return error;
    if (size_ < HeaderBytes)
        return ERROR_BAD_FORMAT;
    std::array<std::uint8_t, HeaderBytes> bytes{};
    std::size_t read = 0;
    if (const DWORD error = file_.ReadAt(0, bytes.data(), bytes.size(), read))
        return error;
    // ReadAt gives fewer bytes only at the end of the file, so this catches a file that shrank
    // after its size was taken.
    if (read != bytes.size())
        return ERROR_BAD_FORMAT;
    VolumeHeader header;
    if (const DWORD error = VolumeHeader::Decode(bytes, header))
        return error;

    StreamReader stream(file_, size_, HeaderBytes);
    {
        // The block ends the key's life right after Begin, before any message is read. Cursors
        // later resume from a saved StreamPosition and need no key.
        SecretKey key;
        if (const DWORD error = DeriveKey(password, header.salt, {header.opsLimit, header.memLimit}, key))
            return error;
        stream.Begin(key, header.streamHeader);
    }
    // The first message authenticates the header along with itself; only the
    // right password and an unchanged header open it.
    std::vector<std::uint8_t> message;
    unsigned char tag = 0;
    if (const DWORD error = stream.Next(message, tag, std::span(bytes).first(AuthenticatedHeaderBytes)))
        return stream.Forged() ? ERROR_INVALID_PASSWORD : Damaged(error);
    ByteReader reader(message);
    std::uint8_t type = 0;
    std::uint32_t databaseCount = 0;
    std::uint32_t nextOid = 0;
    // The fields are read in stored order and the chain stops at the first failure. AtEnd also
    // refuses a message with bytes left over.
    if (tag != TagMessage || !reader.U8(type) || type != static_cast<std::uint8_t>(MessageType::Volume) ||
        !reader.U32(databaseCount) || !reader.U32(nextOid) || !reader.AtEnd())
        return ERROR_INVALID_DATA;
    for (std::uint32_t i = 0; i < databaseCount; ++i) {
        if (const DWORD error = stream.Next(message, tag))
            return Damaged(error);
        StoredDatabase database;
        ByteReader definition(message);
        // The result can be ignored: on an empty message IsType below fails before Decode uses the
        // reader. The call is needed to step over the type byte.
        definition.U8(type);
        if (tag != TagMessage || !IsType(message, MessageType::Database) || !database.definition.Decode(definition) ||
            !definition.AtEnd())
            return ERROR_INVALID_DATA;
        // The database must be in databases_ before VerifyContent runs, because that method fills
        // in the last element.
        databases_.push_back(std::move(database));
        if (const DWORD error = VerifyContent(stream))
            return error;
    }
    if (const DWORD error = stream.Next(message, tag))
        return Damaged(error);
    ByteReader end(message);
    std::uint32_t endDatabases = 0;
    std::uint64_t endRecords = 0;
    std::uint64_t records = 0;
    // Each sequence repeats all the records, so 3 records in 2 sequences count as 6. The cast
    // makes the product 64 bits wide before it can overflow.
    for (const auto& database : databases_)
        records += static_cast<std::uint64_t>(database.definition.recordCount) * database.sequences.size();
    if (tag != TagFinal || !end.U8(type) || type != static_cast<std::uint8_t>(MessageType::End) ||
        !end.U32(endDatabases) || !end.U64(endRecords) || !end.AtEnd())
        return ERROR_INVALID_DATA;
    // The totals must match what was actually read, and nothing may follow the final message.
    if (endDatabases != databaseCount || endRecords != records || !stream.AtEnd())
        return ERROR_INVALID_DATA;
    return ERROR_SUCCESS;
}

// Reads the records of the database just read, once per sequence, and keeps
// where each sequence starts.
DWORD ReadableVolume::VerifyContent(StreamReader& stream)
{
    StoredDatabase& database = databases_.back();
    std::vector<std::uint8_t> message;
    Record record;
    unsigned char tag = 0;
    for (std::size_t sequence = 0; sequence < database.definition.SequenceCount(); ++sequence) {
        // The position is taken before the first record is read, since a cursor starts there. A
        // sequence without records gets one too, so OpenCursor accepts it.
        database.sequences.push_back(stream.Position());
        for (DWORD i = 0; i < database.definition.recordCount; ++i) {
            if (const DWORD error = stream.Next(message, tag))
                return Damaged(error);
            // Records are decoded here only to prove that they parse; the next round overwrites
            // both the message and the record.
            if (tag != TagMessage || !record.Decode(message))
                return ERROR_INVALID_DATA;
        }
    }
    return ERROR_SUCCESS;
}

// The index must be below DatabaseCount(). The reference points into databases_ and ends when
// Finish clears it.
const DatabaseDefinition& ReadableVolume::Definition(std::size_t database) const
{
    return databases_[database].definition;
}

DWORD ReadableVolume::CreateDatabase(DatabaseDefinition, CEOID&)
{
    return ERROR_ACCESS_DENIED;
}

DWORD ReadableVolume::AppendRecord(std::size_t, const CEPROPVAL*, WORD, CEOID&)
{
    return ERROR_ACCESS_DENIED;
}

DWORD ReadableVolume::OpenCursor(std::size_t database, std::size_t sequence, std::unique_ptr<RecordCursor>& cursor)
{
    const StoredDatabase& stored = databases_[database];
    if (sequence >= stored.sequences.size())
        return ERROR_INVALID_PARAMETER;
    // HostFile cannot be copied, so the cursor reads through this volume's file_ and cannot go on
    // once Finish has closed it.
    cursor = std::make_unique<RecordCursor>(file_, size_, stored.sequences[sequence], stored.definition.recordCount);
    return ERROR_SUCCESS;
}

DWORD ReadableVolume::Finish()
{
    databases_.clear();
    file_.Close();
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
