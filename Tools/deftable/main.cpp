// nimbrel-deftable input.def output.cpp: turns a module definition file into
// the C++ source of the library's ordinal table. A malformed definition is
// reported with its file and line, and no output is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "DefFile.h"
#include "OrdinalTableWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: nimbrel-deftable input.def output.cpp\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::filesystem::path output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string source;
    try {
        const auto file = nimbrel::deftable::ParseDefFile(text.str(), input);
        source = nimbrel::deftable::WriteOrdinalTable(file, std::filesystem::path(input).filename().string());
    } catch (const nimbrel::deftable::DefError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    // Written aside and renamed, so a failed run never leaves half a table
    // that the build would take as up to date.
    std::filesystem::path partial = output;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!(out << source) || !out.flush()) {
            std::cerr << output.string() << ": cannot be written\n";
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::cerr << output.string() << ": cannot be written: " << error.message() << '\n';
        std::filesystem::remove(partial, error);
        return 1;
    }
    return 0;
}
