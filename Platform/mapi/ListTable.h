// A table over a few rows held in memory: the stores of the session, the
// folders below a root, the recipients of a message, the attachments. The
// rows are read when the table is opened (a snapshot). Without SetColumns a
// row shows every property it has.
#pragma once

#include <vector>

#include "mapi/TableBase.h"

namespace nimbrel::mapi {

class ListTable final : public TableBase {
public:
    explicit ListTable(std::vector<Row> rows);

protected:
    ULONG TableType() const override { return TBLTYPE_SNAPSHOT; }
    void Fetch(ULONG count, bool advance, std::vector<Row>& rows) override;
    ULONG Count() override;
    ULONG Position() override { return position_; }
    void MoveTo(ULONG position) override;
    HRESULT Sort(const std::vector<SSortOrder>& keys) override;
    std::vector<ULONG> CurrentColumns() override;
    std::vector<ULONG> AllColumns() override { return CurrentColumns(); }

private:
    std::vector<Row> rows_;
    ULONG position_ = 0;
};

}  // namespace nimbrel::mapi
