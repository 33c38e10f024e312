// The vendor's page that tells whether a newer version of the program exists.
#pragma once

#include "windows.h"

// Opens the update page in the browser, with the product number and the
// version as its query, and closes the program, which the update replaces.
// E_FAIL when the page cannot be opened; the program then stays open.
HRESULT OpenUpdatePage();
