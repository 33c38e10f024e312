// Rectangle helpers.
#include <algorithm>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

// The result is a rectangle IsRectEmpty accepts, since its edges meet.
BOOL WINAPI SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT* source)
{
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

// Each edge moves outward, so the width grows by twice dx; negative amounts shrink. Nothing stops
// the edges from crossing: {10, 10, 20, 20} by -6, -6 becomes {16, 16, 14, 14}, which IsRectEmpty
// reports as empty.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->top += dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

// Null counts as empty, and so does a rectangle whose edges meet or cross, not only one that is
// all zeros.
BOOL WINAPI IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

// Left and top edges are inside, right and bottom outside: {0, 0, 10, 10} holds (9, 9) but not
// (10, 9).
BOOL WINAPI PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (!destination || !a || !b)
        return FALSE;
    // Built in a local first, so destination may be the same rectangle as a or b.
    const RECT overlap{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&overlap)) {
        *destination = RECT{};
        return FALSE;
    }
    *destination = overlap;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (!destination || !a || !b)
        return FALSE;
    // An empty input adds nothing wherever its edges lie; its corners must not stretch the union.
    if (IsRectEmpty(a)) {
        *destination = IsRectEmpty(b) ? RECT{} : *b;
        return !IsRectEmpty(destination);
    }
    if (IsRectEmpty(b)) {
        *destination = *a;
        return TRUE;
    }
    *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom)};
    return TRUE;
}

// Compares edges, so two empty rectangles with different coordinates are unequal, and null equals
// nothing.
BOOL WINAPI EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
