// The ordinal table of a device library: what nimbrel-deftable generates from
// a module definition file and what GetProcAddressW reads. The library's
// functions themselves stay hidden; only these symbols are exported.
#pragma once

#include <cstddef>

#define NIMBREL_ORDINAL_TABLE_SYMBOL "nimbrel_ordinal_table"
#define NIMBREL_ORDINAL_COUNT_SYMBOL "nimbrel_ordinal_count"
#define NIMBREL_MODULE_ENTRY_SYMBOL "nimbrel_module_entry"

extern "C" {

struct NimbrelOrdinalExport {
    unsigned short ordinal;
    // The export name, or null for an export reachable by ordinal only (NONAME).
    const char* name;
    void (*function)();
};

}  // extern "C"
