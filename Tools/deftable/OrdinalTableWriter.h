// Writes the C++ source of a library's ordinal table (nimbrel/ordinal_exports.h):
// declarations of the exported functions, the table of ordinals with their
// addresses and its count, and the library's entry point when it has one.
#pragma once

#include <string>

#include "DefFile.h"

namespace nimbrel::deftable {

// defName names the definition file in the generated file's heading.
std::string WriteOrdinalTable(const DefFile& file, const std::string& defName);

}  // namespace nimbrel::deftable
