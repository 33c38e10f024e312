// The contents table of a folder: a cursor over its messages in device.db.
//
// Nothing is read when the table is opened, sorted or given columns. Each
// QueryRows runs one prepared statement that continues after the last row
// handed out (its sort key and message id) and steps as many rows as were
// asked for, selecting only the columns that are set: a walk that stops after
// ten rows reads ten rows whatever the folder holds, and a walk without the
// text column never reads a text. Between calls no statement is open, so
// the walk sees messages deleted meanwhile (also by its own caller) and holds
// up no other process.
//
// Sorting by delivery time (either way, the order the message walks use) or
// by entry id follows the index on (folder, delivery time, id). Any other sort
// reads the ordered message ids once and then each row by its id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapi/TableBase.h"

namespace nimbrel::device {
class Statement;
}

namespace nimbrel::mapi {

class ContentsTable final : public TableBase {
public:
    ContentsTable(std::uint32_t store, std::uint32_t folder);

protected:
    ULONG TableType() const override { return TBLTYPE_DYNAMIC; }
    void Fetch(ULONG count, bool advance, std::vector<Row>& rows) override;
    ULONG Count() override;
    ULONG Position() override;
    void MoveTo(ULONG position) override;
    HRESULT Sort(const std::vector<SSortOrder>& keys) override;
    void ColumnsChanged() override;
    std::vector<ULONG> CurrentColumns() override;
    std::vector<ULONG> AllColumns() override;

private:
    enum class Source { Column, Extra, EntryId, ParentEntryId, StoreEntryId, InstanceKey, ObjectType };
    struct ColumnPlan {
        ULONG tag;          // as the caller asked for it
        Source source;
        ULONG storedTag;    // Column: the column's tag; Extra: the property id
        int sqlIndex;       // Column: its value; Extra: its type, then its value
    };

    // A run of rows in one order: the rows with a delivery time, or those
    // without, or every row by id.
    struct Phase {
        std::string condition;  // with ?2 (last time) when usesTime, ?3 (last id)
        std::string order;
        bool usesTime;
        std::int64_t startTime;
        std::int64_t startId;
        std::string rowsSql;  // the statement with the table's columns
        std::string keysSql;  // the statement with the sort keys only, for seeking
    };

    struct Cursor {
        std::size_t phase = 0;
        std::int64_t lastTime = 0;
        std::int64_t lastId = 0;
        ULONG position = 0;
    };

    void PlanColumns();
    // Makes the statements of the phases for the columns and the sort order.
    void PrepareSql();
    Row RowOf(const device::Statement& statement) const;
    void ResetCursor();
    // Steps up to count rows from the cursor on, moving it; each row goes to
    // the callback when it is given.
    template <typename Visit>
    void StepKeyset(ULONG count, bool keysOnly, Visit&& visit);
    void LoadIds();

    std::uint32_t store_;
    std::uint32_t folder_;
    std::vector<ColumnPlan> plan_;
    std::string selectList_;

    bool keyset_ = true;
    std::vector<Phase> phases_;
    Cursor cursor_;

    // Sorts without an index: the ordered ids, read at the first use.
    std::string idOrder_;
    std::string rowByIdSql_;
    bool idsLoaded_ = false;
    std::vector<std::int64_t> ids_;
    std::size_t idIndex_ = 0;
};

}  // namespace nimbrel::mapi
