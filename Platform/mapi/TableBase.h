// What every table of the store shares: the column set, the sort order, the
// position and the calls the store does not offer (restrictions, bookmarks,
// categories, notifications). A table is used by one thread at a time; it
// holds no statement of device.db between calls, so it may be used from
// another thread than the one that opened it.
#pragma once

#include <optional>
#include <vector>

#include "mapidefs.h"

#include "mapi/Property.h"
#include "ole/UnknownObject.h"

namespace nimbrel::mapi {

using Row = std::vector<Property>;

class TableBase : public ole::UnknownObject<IMAPITable> {
public:
    STDMETHODIMP GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
    STDMETHODIMP Advise(ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink, ULONG_PTR* lpulConnection) override;
    STDMETHODIMP Unadvise(ULONG_PTR ulConnection) override;
    STDMETHODIMP GetStatus(ULONG* lpulTableStatus, ULONG* lpulTableType) override;
    STDMETHODIMP SetColumns(LPSPropTagArray lpPropTagArray, ULONG ulFlags) override;
    STDMETHODIMP QueryColumns(ULONG ulFlags, LPSPropTagArray* lpPropTagArray) override;
    STDMETHODIMP GetRowCount(ULONG ulFlags, ULONG* lpulCount) override;
    STDMETHODIMP SeekRow(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought) override;
    STDMETHODIMP SeekRowApprox(ULONG ulNumerator, ULONG ulDenominator) override;
    STDMETHODIMP QueryPosition(ULONG* lpulRow, ULONG* lpulNumerator, ULONG* lpulDenominator) override;
    STDMETHODIMP FindRow(LPSRestriction lpRestriction, BOOKMARK bkOrigin, ULONG ulFlags) override;
    STDMETHODIMP Restrict(LPSRestriction lpRestriction, ULONG ulFlags) override;
    STDMETHODIMP CreateBookmark(BOOKMARK* lpbkPosition) override;
    STDMETHODIMP FreeBookmark(BOOKMARK bkPosition) override;
    STDMETHODIMP SortTable(LPSSortOrderSet lpSortCriteria, ULONG ulFlags) override;
    STDMETHODIMP QuerySortOrder(LPSSortOrderSet* lppSortCriteria) override;
    STDMETHODIMP QueryRows(LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows) override;
    STDMETHODIMP Abort() override;
    STDMETHODIMP ExpandRow(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulRowCount, ULONG ulFlags,
        LPSRowSet* lppRows, ULONG* lpulMoreRows) override;
    STDMETHODIMP CollapseRow(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulFlags, ULONG* lpulRowCount) override;
    STDMETHODIMP WaitForCompletion(ULONG ulFlags, ULONG ulTimeout, ULONG* lpulTableStatus) override;
    STDMETHODIMP GetCollapseState(ULONG ulFlags, ULONG cbInstanceKey, LPBYTE lpbInstanceKey,
        ULONG* lpcbCollapseState, LPBYTE* lppbCollapseState) override;
    STDMETHODIMP SetCollapseState(ULONG ulFlags, ULONG cbCollapseState, LPBYTE pbCollapseState,
        BOOKMARK* lpbkLocation) override;

protected:
    bool Offers(REFIID iid) const override;

    virtual ULONG TableType() const = 0;
    // Reads up to count rows from the position in the column set; moves on
    // past them when advance is set.
    virtual void Fetch(ULONG count, bool advance, std::vector<Row>& rows) = 0;
    virtual ULONG Count() = 0;
    virtual ULONG Position() = 0;
    // Puts the position at a row (at most the row count).
    virtual void MoveTo(ULONG position) = 0;
    // Takes a checked sort order and puts the position at the beginning;
    // MAPI_E_TOO_COMPLEX for keys the table cannot sort by.
    virtual HRESULT Sort(const std::vector<SSortOrder>& keys) = 0;
    virtual void ColumnsChanged() {}
    // The columns without SetColumns, and every column the table knows.
    virtual std::vector<ULONG> CurrentColumns() = 0;
    virtual std::vector<ULONG> AllColumns() = 0;

    // The columns set by SetColumns, if any.
    const std::optional<std::vector<ULONG>>& Columns() const { return columns_; }
    const std::vector<SSortOrder>& SortKeys() const { return sort_; }

private:
    std::optional<std::vector<ULONG>> columns_;
    std::vector<SSortOrder> sort_;
};

// A row set in MAPI memory: the set in one block, each row's values in one
// block of their own, as FreeProws frees them.
HRESULT PackRows(const std::vector<Row>& rows, LPSRowSet* out);

}  // namespace nimbrel::mapi
