// Module definition files: what is read from a good one, and the file and
// line named for each kind of mistake.
#include <gtest/gtest.h>

#include "DefFile.h"
#include "OrdinalTableWriter.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

using deftable::DefError;
using deftable::ParseDefFile;

// Feeds definition text held in string literals to ParseDefFile and checks either the parsed
// result or the exact text of the DefError it throws. Good input is checked field by field. Bad
// input goes through one parameterized test, whose table pairs a text with the message expected
// after the file name. The last test hands a parsed file on to WriteOrdinalTable and searches the
// generated source for the lines it must contain.
TEST(DefFile, ReadsLibraryAndExports)
{
    // One text mixes LF and CRLF endings, spaces and a tab, a quoted library name, "@ 1" with a
    // gap, a lower-case "noname" and comments, so the checks below also show that none of these
    // changes the result.
    const auto file = ParseDefFile("; utility library\n"
                                   "LIBRARY \"utils\"\r\n"
                                   "EXPORTS\n"
                                   "  Second @2 NONAME ; comment\n"
                                   "  First  @ 1\n"
                                   "\tThird  @3 noname PRIVATE\n",
        "utils.def");
    EXPECT_EQ(file.library, "utils");
    ASSERT_EQ(file.exports.size(), 3u);
    EXPECT_EQ(file.exports[0].name, "Second");
    EXPECT_EQ(file.exports[0].ordinal, 2u);
    EXPECT_TRUE(file.exports[0].noName);
    // Lines count from 1 and comment lines count too: the comment is 1, LIBRARY 2, EXPORTS 3, so
    // Second is on 4.
    EXPECT_EQ(file.exports[0].line, 4);
    // Exports keep the order of the text, not of the ordinals: Second with 2 stays ahead of First
    // with 1.
    EXPECT_EQ(file.exports[1].name, "First");
    EXPECT_EQ(file.exports[1].ordinal, 1u);
    EXPECT_FALSE(file.exports[1].noName);
    EXPECT_TRUE(file.exports[2].noName);
}

TEST(DefFile, TheLibraryLineIsOptional)
{
    const auto file = ParseDefFile("EXPORTS\nOnly @16 NONAME\n", "x.def");
    EXPECT_EQ(file.library, "");
    ASSERT_EQ(file.exports.size(), 1u);
    EXPECT_EQ(file.exports[0].ordinal, 16u);
}

struct MalformedCase {
    std::string name;
    std::string text;
    std::string message;  // what the error reads, after "bad.def:"
};

class MalformedDefTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDefTest, NamesTheFileAndLine)
{
    try {
        ParseDefFile(GetParam().text, "bad.def");
        // Without this a text that parses with no exception would pass the test.
        FAIL() << "accepted";
    } catch (const DefError& error) {
        EXPECT_EQ(std::string(error.what()), "bad.def:" + GetParam().message);
    }
}

// A duplicate is reported where it occurs again, and blank lines count: in "ordinal twice" A is on
// 2 and B on 4. When something is absent from the whole text, the line is the one after the last
// newline, so "LIBRARY a\n" gives 2.
INSTANTIATE_TEST_SUITE_P(Mistakes, MalformedDefTest,
    ::testing::Values(MalformedCase{"no ordinal", "EXPORTS\nA @1\nB\n", "3: B has no ordinal (@n)"},
        MalformedCase{"ordinal not a number", "EXPORTS\nA @x1\n", "2: 'x1' is not an ordinal"},
        MalformedCase{"ordinal zero", "EXPORTS\nA @0\n", "2: ordinal 0 is outside 1 to 65535"},
        MalformedCase{"ordinal too big", "EXPORTS\nA @65536\n", "2: ordinal 65536 is outside 1 to 65535"},
        MalformedCase{"ordinal twice", "EXPORTS\nA @1\n\nB @1\n", "4: ordinal 1 is already given to A"},
        MalformedCase{"name twice", "EXPORTS\nA @1\nA @2\n", "3: A is exported twice"},
        MalformedCase{"not a name", "EXPORTS\n1A @1\n", "2: '1A' is not a function name"},
        MalformedCase{"internal name", "EXPORTS\nA=B @1\n", "2: internal names (Name=Other) are not supported: A=B"},
        MalformedCase{"unknown option", "EXPORTS\nA @1 DATA\n", "2: 'DATA' is not an export option (NONAME or PRIVATE)"},
        MalformedCase{"export before section", "LIBRARY x\nA @1\n", "2: 'A' before the EXPORTS section"},
        MalformedCase{"other statement", "DESCRIPTION \"x\"\nEXPORTS\nA @1\n", "1: the DESCRIPTION statement is not supported"},
        MalformedCase{"library twice", "LIBRARY a\nLIBRARY b\n", "2: a second LIBRARY statement"},
        MalformedCase{"library after exports", "EXPORTS\nA @1\nLIBRARY a\n", "3: LIBRARY after the EXPORTS section"},
        MalformedCase{"no exports section", "LIBRARY a\n", "2: no EXPORTS section"},
        MalformedCase{"empty exports", "EXPORTS\n; nothing\n", "3: the EXPORTS section lists no function"}),
    NameOfCase());

TEST(OrdinalTableWriter, ListsEveryExportByOrdinalWithItsName)
{
    // B comes first with the higher ordinal, so the order check below fails if the writer keeps
    // the order of the text.
    const auto file = ParseDefFile("LIBRARY utils\nEXPORTS\nB @2 NONAME\nA @1\n", "utils.def");
    const std::string source = deftable::WriteOrdinalTable(file, "utils.def");
    EXPECT_NE(source.find("extern \"C\" void A();"), std::string::npos);
    EXPECT_NE(source.find("extern \"C\" void B();"), std::string::npos);
    const auto first = source.find("{1, \"A\", &A},");
    // A NONAME export has a null pointer in place of its name but still refers to its function.
    const auto second = source.find("{2, nullptr, &B},");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(source.find("nimbrel_ordinal_count = 2;"), std::string::npos);
}

}  // namespace
}  // namespace nimbrel::test
