// Scripts the compiler cannot read: each gives one error naming the file and
// line where the problem is, and the program exits with a failure.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>

#include "rc/CompileError.h"
#include "rc/ResourceScript.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::rc {
namespace {

namespace fs = std::filesystem;

// Writes small resource scripts into a temporary folder and compiles them in two ways. The
// parameterized cases call CompileScript directly and compare the file, line and message carried
// by the CompileError. The last two tests run the nimbrel-rc program instead and look at its exit
// status and at whether the output file exists. A ScratchFolder lives as long as the test that
// declares it and takes its contents with it, so tests can reuse the name bad.rc.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real path only after the call.
        std::string pattern = (fs::temp_directory_path() / "nimbrel-rc-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        // The overload with an error code reports a failed removal through it, where the other one
        // would throw out of a destructor.
        std::error_code error;
        fs::remove_all(path_, error);
    }
    fs::path Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps the newlines as given. The unnamed stream is destroyed at the end of
        // the statement, which flushes and closes the file before its path is handed out.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct BadScript {
    std::string name;
    std::string script;
    std::string header;  // written as ids.h when not empty
    std::string file;    // the file the error is in
    int line;
    std::string message;
};

// GoogleTest finds this overload by the argument's type and prints the short name in place of the
// whole struct.
void PrintTo(const BadScript& c, std::ostream* out)
{
    *out << c.name;
}

class CompileErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(CompileErrors, NameFileAndLine)
{
    const BadScript& c = GetParam();
    ScratchFolder folder;
    const fs::path script = folder.Write("bad.rc", c.script);
    // The header lies beside the script, where its #include looks for it.
    if (!c.header.empty())
        folder.Write("ids.h", c.header);
    try {
        CompileScript(CompileOptions{script, {}, {}});
        FAIL() << "the script compiled";
    } catch (const CompileError& error) {
        // The folder's name differs from run to run, so just the last part of the path is
        // compared.
        EXPECT_EQ(fs::path(error.Where().file).filename().string(), c.file);
        EXPECT_EQ(error.Where().line, c.line);
        // The expected text may be a part of the message, such as "out of range"; the full error
        // is printed when it is not found.
        EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.what();
    }
}

const std::string kDialogStart = "1 DIALOG 0, 0, 10, 10\nBEGIN\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CompileErrors,
    ::testing::Values(
        BadScript{"unknown keyword", "STRINGTABLE\nBEGIN\nEND\nBOGUS 1\n", "", "bad.rc", 4, "unknown keyword 'BOGUS'"},
        BadScript{"unknown resource type", "5 WIDGET\n", "", "bad.rc", 1, "unknown keyword 'WIDGET'"},
        BadScript{"unknown control keyword", kDialogStart + "  SLIDER 1, 0, 0, 5, 5\nEND\n", "", "bad.rc", 3,
                  "unknown keyword 'SLIDER'"},
        BadScript{"missing quote", "STRINGTABLE\nBEGIN\n  1, \"no end\nEND\n", "", "bad.rc", 3, "missing closing quote"},
        BadScript{"unknown control id", kDialogStart + "  LTEXT \"a\", 1, 0, 0, 5, 5\n  EDITTEXT IDC_NOPE, 0, 0, 5, 5\nEND\n",
                  "", "bad.rc", 4, "unknown id 'IDC_NOPE'"},
        BadScript{"unknown resource id", "IDD_NOPE DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", "", "bad.rc", 1, "unknown id 'IDD_NOPE'"},
        BadScript{"unknown style", "1 DIALOG 0, 0, 1, 1\nSTYLE WS_CHILD | WS_NOPE\nBEGIN\nEND\n", "", "bad.rc", 2,
                  "unknown id 'WS_NOPE'"},
        BadScript{"bad number", kDialogStart + "  LTEXT \"a\", 12x, 0, 0, 5, 5\nEND\n", "", "bad.rc", 3, "bad number '12x'"},
        BadScript{"number too large", "STRINGTABLE\nBEGIN\n  70000, \"a\"\nEND\n", "", "bad.rc", 3, "out of range"},
        BadScript{"bad number in a header", "#include \"ids.h\"\n1 MENU\nBEGIN\n  MENUITEM \"a\", IDM_X\nEND\n",
                  "// ids\n#define IDM_X 0x\n", "ids.h", 2, "bad number '0x'"},
        BadScript{"missing include", "#include \"absent.h\"\n", "", "bad.rc", 1, "cannot find the include file 'absent.h'"},
        BadScript{"missing END", "1 MENU\nBEGIN\n  MENUITEM \"a\", 1\n", "", "bad.rc", 3, "missing END"},
        BadScript{"missing comma", kDialogStart + "  LTEXT \"a\" 1, 0, 0, 5, 5\nEND\n", "", "bad.rc", 3, "expected ','"},
        BadScript{"string defined twice", "STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", "", "bad.rc", 4,
                  "string 1 is defined twice"},
        BadScript{"unknown escape", "STRINGTABLE\nBEGIN\n  1, \"a\\q\"\nEND\n", "", "bad.rc", 3, "unknown escape"},
        BadScript{"unclosed comment", "/* one\ntwo\n", "", "bad.rc", 1, "comment is not closed"},
        BadScript{"unclosed conditional", "#ifdef X\n#define Y 1\n", "", "bad.rc", 1, "#if without #endif"},
        BadScript{"function-like macro", "#define F(x) x\nSTRINGTABLE\nBEGIN\n  F(1), \"a\"\nEND\n", "", "bad.rc", 4,
                  "function-like macro 'F'"},
        BadScript{"shift without virtkey", "1 ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND\n", "", "bad.rc", 3,
                  "SHIFT and CONTROL need a VIRTKEY"},
        BadScript{"empty popup", "1 MENU\nBEGIN\n  POPUP \"p\"\n  BEGIN\n  END\nEND\n", "", "bad.rc", 4,
                  "at least one item"},
        BadScript{"missing icon image", "ICON 1 \"absent.png\"\n", "", "bad.rc", 1, "cannot find the file 'absent.png'"},
        BadScript{"icon image not a PNG", "1 ICON \"bad.rc\"\n", "", "bad.rc", 1, "cannot read the icon image"}),
    nimbrel::test::NameOfCase());

TEST(CompileErrorsExit, ProgramReportsAndFails)
{
    ScratchFolder folder;
    const fs::path script = folder.Write("bad.rc", "STRINGTABLE\nBEGIN\n  1 \"a\"\n  BOGUS\nEND\n");
    const fs::path output = folder.Path() / "out.res";
    // popen reads standard output alone, so "2>&1" sends the error text into the same pipe.
    const std::string command = (nimbrel::test::BinDirectory() / "nimbrel-rc").string() + " " + script.string() + " -o " +
                                output.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[256];
    // Reads to the end of the output before pclose waits for the program; a line longer than the
    // buffer arrives in several pieces and is joined here.
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = pclose(pipe);
    EXPECT_NE(status, 0);
    EXPECT_NE(printed.find(script.string() + ":4: error: "), std::string::npos) << printed;
    // A failed run must not leave an output file that a later build step could take for a good
    // one.
    EXPECT_FALSE(fs::exists(output));
}

TEST(CompileErrorsExit, ProgramWritesTheFileOnSuccess)
{
    ScratchFolder folder;
    const fs::path script = folder.Write("good.rc", "STRINGTABLE\nBEGIN\n  1 \"a\"\nEND\n");
    const fs::path output = folder.Path() / "out.res";
    EXPECT_EQ(nimbrel::test::RunProgram("nimbrel-rc", {script.string(), "-o", output.string()}), 0);
    EXPECT_TRUE(fs::is_regular_file(output));
}

}  // namespace
}  // namespace nimbrel::rc
