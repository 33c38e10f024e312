/*
 * Implements the table calls in terms of a few virtual methods that a derived table supplies. The
 * public methods check arguments and flags, then delegate: Fetch reads rows, Count, Position and
 * MoveTo handle the position, and Sort applies an order. QueryRows passes the fetched rows to
 * PackRows, which copies them into MAPI memory for the caller. The base keeps just the chosen
 * columns and the accepted sort keys; the position belongs to the derived table.
 */
#include "mapi/TableBase.h"

#include <algorithm>

#include "mapicode.h"
#include "mapix.h"
#include "mapiutil.h"

#include "mapi/ApiGuard.h"
#include "mapi/PropertySource.h"

namespace nimbrel::mapi {

HRESULT PackRows(const std::vector<Row>& rows, LPSRowSet* out)
{
    *out = nullptr;
    void* block = nullptr;
    // No rows is a success too: the caller still gets a block, with room for one row, that it must
    // free.
    if (const SCODE code = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSRowSet(rows.empty() ? 1 : rows.size())), &block);
        FAILED(code))
        return code;
    auto* set = static_cast<SRowSet*>(block);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LPSPropValue values = nullptr;
        if (const HRESULT result = PackProperties(rows[i], &values); FAILED(result)) {
            FreeProws(set);
            return result;
        }
        set->aRow[i].cValues = static_cast<ULONG>(rows[i].size());
        set->aRow[i].lpProps = values;
        // The count takes in a row only after its values are in place, so when a later row fails,
        // FreeProws walks finished rows only.
        set->cRows = static_cast<ULONG>(i + 1);
    }
    *out = set;
    return S_OK;
}

bool TableBase::Offers(REFIID iid) const
{
    return iid == IID_IMAPITable;
}

STDMETHODIMP TableBase::GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError)
{
    return property_calls::GetLastError(hResult, ulFlags, lppMAPIError);
}

STDMETHODIMP TableBase::Advise(ULONG, LPMAPIADVISESINK, ULONG_PTR* lpulConnection)
{
    // Cleared although the call is refused, so the caller is not left with a stale connection
    // number.
    if (lpulConnection)
        *lpulConnection = 0;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::Unadvise(ULONG_PTR)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::GetStatus(ULONG* lpulTableStatus, ULONG* lpulTableType)
{
    if (!lpulTableStatus || !lpulTableType)
        return MAPI_E_INVALID_PARAMETER;
    *lpulTableStatus = TBLSTAT_COMPLETE;
    *lpulTableType = TableType();
    return S_OK;
}

STDMETHODIMP TableBase::SetColumns(LPSPropTagArray lpPropTagArray, ULONG ulFlags)
{
    return Guarded([&]() -> HRESULT {
        if (!lpPropTagArray || lpPropTagArray->cValues == 0)
            return MAPI_E_INVALID_PARAMETER;
        if (ulFlags & ~(TBL_ASYNC | TBL_BATCH))
            return MAPI_E_UNKNOWN_FLAGS;
        // Replaces any earlier set as a whole, in the caller's order. TBL_ASYNC and TBL_BATCH are
        // accepted, but the change is made before the call returns.
        columns_.emplace(lpPropTagArray->aulPropTag, lpPropTagArray->aulPropTag + lpPropTagArray->cValues);
        // Called after the new set is stored, so an override sees it through Columns().
        ColumnsChanged();
        return S_OK;
    });
}

STDMETHODIMP TableBase::QueryColumns(ULONG ulFlags, LPSPropTagArray* lpPropTagArray)
{
    return Guarded([&]() -> HRESULT {
        if (!lpPropTagArray)
            return MAPI_E_INVALID_PARAMETER;
        *lpPropTagArray = nullptr;
        if (ulFlags & ~TBL_ALL_COLUMNS)
            return MAPI_E_UNKNOWN_FLAGS;
        if (ulFlags & TBL_ALL_COLUMNS)
            return property_calls::PackTags(AllColumns(), lpPropTagArray);
        // Before the first SetColumns columns_ has no value, and the table's own default columns
        // are reported.
        return property_calls::PackTags(columns_ ? *columns_ : CurrentColumns(), lpPropTagArray);
    });
}

STDMETHODIMP TableBase::GetRowCount(ULONG ulFlags, ULONG* lpulCount)
{
    return Guarded([&]() -> HRESULT {
        if (!lpulCount)
            return MAPI_E_INVALID_PARAMETER;
        *lpulCount = 0;
        if (ulFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        *lpulCount = Count();
        return S_OK;
    });
}

STDMETHODIMP TableBase::SeekRow(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought)
{
    return Guarded([&]() -> HRESULT {
        if (lplRowsSought)
            *lplRowsSought = 0;
        if (bkOrigin != BOOKMARK_BEGINNING && bkOrigin != BOOKMARK_CURRENT && bkOrigin != BOOKMARK_END)
            return MAPI_E_INVALID_BOOKMARK;
        // Signed 64-bit values keep base + lRowCount from wrapping when a seek goes before row 0
        // or far past the end.
        const std::int64_t count = Count();
        const std::int64_t base = bkOrigin == BOOKMARK_BEGINNING ? 0 : bkOrigin == BOOKMARK_CURRENT ? Position() : count;
        // A seek beyond either end stops there and still succeeds. With 10 rows and the position
        // at 7, a seek of 5 from the current row lands on 10 and reports 3 rows sought; a seek of
        // -9 lands on 0 and reports -7.
        const std::int64_t target = std::clamp<std::int64_t>(base + lRowCount, 0, count);
        MoveTo(static_cast<ULONG>(target));
        if (lplRowsSought)
            *lplRowsSought = static_cast<LONG>(target - base);
        return S_OK;
    });
}

STDMETHODIMP TableBase::SeekRowApprox(ULONG ulNumerator, ULONG ulDenominator)
{
    return Guarded([&]() -> HRESULT {
        if (ulDenominator == 0 || ulNumerator > ulDenominator)
            return MAPI_E_INVALID_PARAMETER;
        // Widened to 64 bits so that the product with the numerator does not overflow. The
        // division rounds down: 1/3 of 10 rows is row 3, and a fraction of 1 goes to the end, past
        // the last row.
        const std::uint64_t count = Count();
        MoveTo(static_cast<ULONG>(count * ulNumerator / ulDenominator));
        return S_OK;
    });
}

STDMETHODIMP TableBase::QueryPosition(ULONG* lpulRow, ULONG* lpulNumerator, ULONG* lpulDenominator)
{
    return Guarded([&]() -> HRESULT {
        if (!lpulRow || !lpulNumerator || !lpulDenominator)
            return MAPI_E_INVALID_PARAMETER;
        const ULONG count = Count();
        *lpulRow = Position();
        *lpulNumerator = std::min(*lpulRow, count);
        *lpulDenominator = count ? count : 1;
        return S_OK;
    });
}

STDMETHODIMP TableBase::FindRow(LPSRestriction, BOOKMARK, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::Restrict(LPSRestriction, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::CreateBookmark(BOOKMARK* lpbkPosition)
{
    if (lpbkPosition)
        *lpbkPosition = 0;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::FreeBookmark(BOOKMARK)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::SortTable(LPSSortOrderSet lpSortCriteria, ULONG ulFlags)
{
    return Guarded([&]() -> HRESULT {
        if (!lpSortCriteria)
            return MAPI_E_INVALID_PARAMETER;
        if (ulFlags & ~(TBL_ASYNC | TBL_BATCH))
            return MAPI_E_UNKNOWN_FLAGS;
        // Categories would group rows under headings, which these tables do not offer.
        if (lpSortCriteria->cCategories || lpSortCriteria->cExpanded)
            return MAPI_E_TOO_COMPLEX;
        std::vector<SSortOrder> keys(lpSortCriteria->aSort, lpSortCriteria->aSort + lpSortCriteria->cSorts);
        // Every key is checked before Sort runs, so a bad key late in the list leaves the table as
        // it was. An empty list passes and reaches Sort as no keys.
        for (const auto& key : keys) {
            if (key.ulOrder == TABLE_SORT_COMBINE)
                return MAPI_E_TOO_COMPLEX;
            if (key.ulOrder != TABLE_SORT_ASCEND && key.ulOrder != TABLE_SORT_DESCEND)
                return MAPI_E_INVALID_PARAMETER;
            // A multivalued property has no single value to order rows by.
            if (PROP_TYPE(key.ulPropTag) & MV_FLAG)
                return MAPI_E_TOO_COMPLEX;
        }
        // During this call SortKeys() still returns the old order, so Sort must work from its
        // argument.
        if (const HRESULT result = Sort(keys); FAILED(result))
            return result;
        // Stored only after Sort succeeds, so QuerySortOrder keeps reporting the last order the
        // table accepted.
        sort_ = std::move(keys);
        return S_OK;
    });
}

STDMETHODIMP TableBase::QuerySortOrder(LPSSortOrderSet* lppSortCriteria)
{
    return Guarded([&]() -> HRESULT {
        if (!lppSortCriteria)
            return MAPI_E_INVALID_PARAMETER;
        *lppSortCriteria = nullptr;
        void* block = nullptr;
        // Without a sort order the caller still receives a set to free, with cSorts at 0.
        const std::size_t keys = sort_.empty() ? 1 : sort_.size();
        if (const SCODE code = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSSortOrderSet(keys)), &block); FAILED(code))
            return code;
        auto* set = static_cast<SSortOrderSet*>(block);
        set->cSorts = static_cast<ULONG>(sort_.size());
        std::copy(sort_.begin(), sort_.end(), set->aSort);
        *lppSortCriteria = set;
        return S_OK;
    });
}

STDMETHODIMP TableBase::QueryRows(LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows)
{
    return Guarded([&]() -> HRESULT {
        if (!lppRows)
            return MAPI_E_INVALID_PARAMETER;
        *lppRows = nullptr;
        if (ulFlags & ~TBL_NOADVANCE)
            return MAPI_E_UNKNOWN_FLAGS;
        if (lRowCount == 0)
            return MAPI_E_INVALID_PARAMETER;
        // Reading backwards is not offered: the tables are walked forwards.
        if (lRowCount < 0)
            return MAPI_E_NO_SUPPORT;
        std::vector<Row> rows;
        // The flag is inverted here: TBL_NOADVANCE means advance is false, and the next QueryRows
        // starts at the same row. Fetch may return fewer rows than asked for, and the caller
        // learns the number from the row set.
        Fetch(static_cast<ULONG>(lRowCount), (ulFlags & TBL_NOADVANCE) == 0, rows);
        return PackRows(rows, lppRows);
    });
}

STDMETHODIMP TableBase::Abort()
{
    // Every call finishes before it returns: there is nothing to stop.
    return S_OK;
}

STDMETHODIMP TableBase::ExpandRow(ULONG, LPBYTE, ULONG, ULONG, LPSRowSet* lppRows, ULONG* lpulMoreRows)
{
    // Outputs are cleared even though the call is refused, so that a caller who ignores the result
    // finds no rows to free.
    if (lppRows)
        *lppRows = nullptr;
    if (lpulMoreRows)
        *lpulMoreRows = 0;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::CollapseRow(ULONG, LPBYTE, ULONG, ULONG* lpulRowCount)
{
    if (lpulRowCount)
        *lpulRowCount = 0;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::WaitForCompletion(ULONG, ULONG, ULONG* lpulTableStatus)
{
    // The table's calls do their work before returning, so there is nothing to wait for and the
    // timeout is ignored.
    if (lpulTableStatus)
        *lpulTableStatus = TBLSTAT_COMPLETE;
    return S_OK;
}

STDMETHODIMP TableBase::GetCollapseState(ULONG, ULONG, LPBYTE, ULONG* lpcbCollapseState, LPBYTE* lppbCollapseState)
{
    if (lpcbCollapseState)
        *lpcbCollapseState = 0;
    // The size and pointer are cleared together, so they agree that there is no state to free.
    if (lppbCollapseState)
        *lppbCollapseState = nullptr;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP TableBase::SetCollapseState(ULONG, ULONG, LPBYTE, BOOKMARK* lpbkLocation)
{
    if (lpbkLocation)
        *lpbkLocation = 0;
    return MAPI_E_NO_SUPPORT;
}

}  // namespace nimbrel::mapi
