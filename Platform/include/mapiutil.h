// Helpers of the messaging API for the arrays it hands out.
#pragma once

#include "mapidefs.h"
#include "mapix.h"

// Frees a row set and each of its rows' values (null is accepted).
STDAPI_(void) FreeProws(LPSRowSet lpRows);
// Frees an address list and each of its entries' values (null is accepted).
STDAPI_(void) FreePadrlist(LPADRLIST lpAdrlist);
// The first value with the tag in an array of values, or null. A tag of type
// PT_UNSPECIFIED matches any value with that property id.
STDAPI_(LPSPropValue) PpropFindProp(LPSPropValue lpPropArray, ULONG cValues, ULONG ulPropTag);
