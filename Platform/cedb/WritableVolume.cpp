/*
 * Builds an encrypted volume in a temporary file and puts it in place of the target at the end.
 * Create opens that file and derives the key; CreateDatabase and AppendRecord then number and
 * collect the content in databases_. Finish streams everything through WriteContent into file_,
 * behind a gap left for the header, and renames the result. It wipes the key and drops the
 * databases on the way, so it is the last step in the object's life.
 */
#include "cedb/WritableVolume.h"

#include <unistd.h>

#include <limits>

#include "cedb/ByteCodec.h"
#include "cedb/FileWriter.h"
#include "cedb/KeyDerivation.h"
#include "cedb/StreamWriter.h"
#include "device/Clock.h"
#include "kernel/CivilTime.h"
#include "winerror.h"

namespace nimbrel::cedb {
namespace {

FILETIME NowAsFileTime()
{
    return kernel::FileTimeOf(kernel::TicksFromMicros(device::NowMicros()));
}

}  // namespace

WritableVolume::WritableVolume(std::filesystem::path target) : target_(std::move(target)) {}

WritableVolume::~WritableVolume()
{
    // A volume that was never finished leaves no file behind.
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

// The volume is handed out only when all steps have succeeded. On an earlier return `created` goes
// out of scope, and its destructor removes the temporary file.
DWORD WritableVolume::Create(const std::filesystem::path& target, std::span<const std::uint8_t> password,
                             std::shared_ptr<Volume>& volume)
{
    std::error_code error;
    if (std::filesystem::is_directory(target, error))
        return ERROR_ACCESS_DENIED;
    std::shared_ptr<WritableVolume> created(new WritableVolume(target));
    if (const DWORD status = HostFile::CreateBeside(target, created->file_, created->temporary_))
        return status;
    // The cost and the salt are kept in the header because the same key can be derived again only
    // from the same password, salt and cost.
    const KeyDerivationCost cost = CurrentKeyDerivationCost();
    created->header_.opsLimit = cost.opsLimit;
    created->header_.memLimit = cost.memLimit;
    randombytes_buf(created->header_.salt.data(), created->header_.salt.size());
    if (const DWORD status = DeriveKey(password, created->header_.salt, cost, created->key_))
        return status;
    volume = std::move(created);
    return ERROR_SUCCESS;
}

const DatabaseDefinition& WritableVolume::Definition(std::size_t database) const
{
    return databases_[database]->Definition();
}

// Databases and records draw from this one counter, which starts at 1, so an id is unique in the
// volume and 0 is never given out. Refusing at the maximum keeps it from wrapping round.
DWORD WritableVolume::NextOid(CEOID& oid)
{
    if (nextOid_ == std::numeric_limits<CEOID>::max())
        return ERROR_DATABASE_FULL;
    oid = nextOid_++;
    return ERROR_SUCCESS;
}

DWORD WritableVolume::CreateDatabase(DatabaseDefinition definition, CEOID& oid)
{
    if (FindDatabase(0, definition.name))
        return ERROR_DUP_NAME;
    if (const DWORD error = NextOid(definition.oid))
        return error;
    definition.modified = NowAsFileTime();
    std::unique_ptr<WritableDatabase> database;
    if (const DWORD error = WritableDatabase::Create(std::move(definition), target_.parent_path(), database))
        return error;
    oid = database->Definition().oid;
    databases_.push_back(std::move(database));
    return ERROR_SUCCESS;
}

DWORD WritableVolume::AppendRecord(std::size_t database, const CEPROPVAL* values, WORD count, CEOID& oid)
{
    CEOID next = 0;
    if (const DWORD error = NextOid(next))
        return error;
    // Nothing else has drawn an id since, so stepping back frees exactly this one: with the
    // counter at 7 the record tries 7, the counter becomes 8, and a failure sets it to 7 again.
    if (const DWORD error = databases_[database]->Append(next, values, count)) {
        --nextOid_;
        return error;
    }
    oid = next;
    return ERROR_SUCCESS;
}

DWORD WritableVolume::OpenCursor(std::size_t, std::size_t, std::unique_ptr<RecordCursor>&)
{
    return ERROR_NOT_SUPPORTED;
}

// Pushes one volume message, then for each database its definition and its records once per sort
// order, then the end message. The writer appends to `message`, hence the clear() before each new
// one.
DWORD WritableVolume::WriteContent(StreamWriter& stream, std::span<const std::uint8_t> additionalData)
{
    std::vector<std::uint8_t> message;
    ByteWriter writer(message);
    writer.U8(static_cast<std::uint8_t>(MessageType::Volume));
    writer.U32(static_cast<std::uint32_t>(databases_.size()));
    writer.U32(nextOid_);
    if (const DWORD error = stream.Push(message, additionalData))
        return error;

    const FILETIME now = NowAsFileTime();
    std::uint64_t records = 0;
    const RecordSink push = [&](std::span<const std::uint8_t> record) { return stream.Push(record); };
    for (auto& database : databases_) {
        DatabaseDefinition& definition = database->Definition();
        // A database that received records takes the time of the unmount; an empty one keeps the
        // time of its creation.
        if (definition.recordCount)
            definition.modified = now;
        message.clear();
        writer.U8(static_cast<std::uint8_t>(MessageType::Database));
        definition.Encode(writer);
        if (const DWORD error = stream.Push(message))
            return error;
        for (std::size_t sequence = 0; sequence < definition.SequenceCount(); ++sequence) {
            if (const DWORD error = database->WriteSequence(sequence, push))
                return error;
            // Counts records as written, not as stored: 10 records in 3 sort orders add 30.
            records += definition.recordCount;
        }
    }

    message.clear();
    writer.U8(static_cast<std::uint8_t>(MessageType::End));
    writer.U32(static_cast<std::uint32_t>(databases_.size()));
    writer.U64(records);
    return stream.PushFinal(message);
}

DWORD WritableVolume::Finish()
{
    FileWriter out(file_, HeaderBytes);
    DWORD error = ERROR_SUCCESS;
    {
        StreamWriter stream(out, key_, header_.streamHeader);
        key_.Wipe();
        const auto header = header_.Encode();
        error = WriteContent(stream, std::span(header).first(AuthenticatedHeaderBytes));
        if (!error)
            error = out.Flush();
        // The header goes in last, at offset 0, once the content has been flushed without error.
        if (!error)
            error = file_.WriteAt(0, header.data(), header.size());
    }
    databases_.clear();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!error)
        error = file_.Sync();
    file_.Close();
    if (!error)
        error = ReplaceFile(temporary_, target_);
    // Clearing the path tells the destructor that there is nothing to unlink. After a failure it
    // stays set and the temporary file is removed.
    if (!error)
        temporary_.clear();
    return error;
}

}  // namespace nimbrel::cedb
