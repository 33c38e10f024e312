// A module definition file as the device's build tools read it: an optional
// LIBRARY line and an EXPORTS section whose lines give each exported
// function its ordinal ("Name @n NONAME"); ';' starts a comment.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::deftable {

struct DefExport {
    std::string name;
    unsigned ordinal = 0;
    // NONAME: reachable by its ordinal only.
    bool noName = false;
    int line = 0;
};

struct DefFile {
    std::string library;
    std::vector<DefExport> exports;  // in the order of the file
};

// A malformed definition; what() reads "file:line: message".
class DefError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the text of a definition file; fileName only names it in errors.
DefFile ParseDefFile(std::string_view text, const std::string& fileName);

}  // namespace nimbrel::deftable
