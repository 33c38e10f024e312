// Placing controls in their dialog: the five layout modes, aligning controls
// on an edge of another, stretching one to the bottom and across.
#include "app/framework/ControlLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Creates a borderless parent with two child controls, applies one layout function and compares
// the resulting rectangle with literal edges. The control with MovedId is the one usually checked,
// and ReferenceId is what others are aligned to. Results are read back through Placed in the
// parent's client coordinates, the system the expected values use. The two parameterized suites
// cover layout modes and edges; a final test covers stretching.
constexpr int MovedId = 700;
constexpr int ReferenceId = 701;

// Left, top, right and bottom, comparable and printable.
using Edges = std::array<LONG, 4>;

Edges EdgesOf(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// A 240 x 200 window at (0, 20) with a 50 x 30 control at (5, 5) and a
// 40 x 20 reference control at (100, 60).
class ControlLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The popup has no border, so its client area is the full 240 x 200. Its offset of 20 from
        // the top of the screen makes a mix-up of screen and client coordinates show as a wrong
        // vertical position.
        parent_ = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 20, 240, 200, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        moved_ = Child(MovedId, RECT{5, 5, 55, 35});
        Child(ReferenceId, RECT{100, 60, 140, 80});
    }

    // Destroying the parent destroys its child controls too.
    void TearDown() override { DestroyWindow(parent_); }

    // Takes edges, but CreateWindowExW wants a width and height, hence the subtractions. For a
    // child window the menu parameter carries the control id by which the layout functions find
    // it.
    HWND Child(int id, RECT rect)
    {
        return CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, parent_, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    }

    Edges Placed() const
    {
        RECT rect{};
        GetWindowRect(moved_, &rect);
        // GetWindowRect gives screen coordinates; a null source window means the screen, and the
        // RECT is converted as two points. A control at client top 5 is at 25 on the screen and
        // comes back as 5.
        MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&rect), 2);
        return EdgesOf(rect);
    }

    TempDevice device_;
    HWND parent_ = nullptr;
    HWND moved_ = nullptr;
};

struct LayoutCase {
    std::string name;
    // A plain int so that the table can also hold 9, which is none of the modes and must behave
    // like fill.
    int mode;
    Edges expected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages instead of a dump of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class LayoutModeTest : public ControlLayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutModeTest, PlacesTheControlInTheParentsClientArea)
{
    LayoutControl(parent_, MovedId, static_cast<LayoutMode>(GetParam().mode));
    EXPECT_EQ(Placed(), GetParam().expected);
}

// Columns keep the control's width of 50 and rows its height of 30; the other dimension fills the
// parent. The right column thus starts at 240 - 50 = 190 and the bottom row at 200 - 30 = 170.
INSTANTIATE_TEST_SUITE_P(Modes, LayoutModeTest,
    ::testing::Values(LayoutCase{"fill", 0, {0, 0, 240, 200}},
        LayoutCase{"left column", 1, {0, 0, 50, 200}},
        LayoutCase{"right column", 2, {190, 0, 240, 200}},
        LayoutCase{"top row", 3, {0, 0, 240, 30}},
        LayoutCase{"bottom row", 4, {0, 170, 240, 200}},
        LayoutCase{"unknown mode fills", 9, {0, 0, 240, 200}}),
    NameOfCase());

struct AlignCase {
    std::string name;
    ControlEdge edge;
    Edges expected;
};

void PrintTo(const AlignCase& c, std::ostream* out)
{
    *out << c.name;
}

class AlignTest : public ControlLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, LinesTheEdgeUpWithTheReferenceKeepingTheSize)
{
    AlignControls(parent_, GetParam().edge, ReferenceId, {MovedId});
    EXPECT_EQ(Placed(), GetParam().expected);
}

// Only the axis of the chosen edge moves. Right gives 140 - 50 = 90 for the new left, and bottom
// gives 80 - 30 = 50 for the new top.
INSTANTIATE_TEST_SUITE_P(Edges, AlignTest,
    ::testing::Values(AlignCase{"left", ControlEdge::Left, {100, 5, 150, 35}},
        AlignCase{"right", ControlEdge::Right, {90, 5, 140, 35}},
        AlignCase{"top", ControlEdge::Top, {5, 60, 55, 90}},
        AlignCase{"bottom", ControlEdge::Bottom, {5, 50, 55, 80}}),
    NameOfCase());

// Stretching down reuses the left margin of 5 below the control, so the bottom is 200 - 5 = 195.
// Stretching across sets 7 pixels at each side, so the right edge is 240 - 7 = 233, and leaves top
// and bottom alone.
TEST_F(ControlLayoutTest, StretchesDownLeavingTheLeftMarginBelowAndAcrossBetweenMargins)
{
    StretchToBottom(parent_, MovedId);
    EXPECT_EQ(Placed(), (Edges{5, 5, 55, 195}));

    StretchAcross(parent_, {MovedId, ReferenceId});
    EXPECT_EQ(Placed(), (Edges{7, 5, 233, 195}));
    RECT reference{};
    // Not mapped to the parent, so the top is 60 + 20 = 80. The horizontal edges need no
    // correction because the parent starts at x = 0.
    GetWindowRect(GetDlgItem(parent_, ReferenceId), &reference);
    EXPECT_EQ(reference.left, 7);
    EXPECT_EQ(reference.right, 233);
    EXPECT_EQ(reference.top, 80) << "the top in screen coordinates stays";

    // Ids of no control are passed over.
    LayoutControl(parent_, 999, LayoutMode::Fill);
    StretchAcross(parent_, {999});
    EXPECT_EQ(Placed(), (Edges{7, 5, 233, 195}));
}

}  // namespace
}  // namespace nimbrel::test
