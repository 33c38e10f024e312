// Drawing: device contexts, fonts and text, brushes, pens, lines and the
// device's capabilities. Coordinates are pixels (the only mapping mode is the
// text mode: x grows to the right, y downwards).
#pragma once

#include "windef.h"

#ifndef WINGDIAPI
// An earlier definition of WINGDIAPI wins; otherwise the functions below get C linkage, so their
// names can't be overloaded.
#define WINGDIAPI EXTERN_C NIMBREL_API
#endif

// Fonts.
#define LF_FACESIZE 32

// Some names share a value, so a switch with cases for both FW_NORMAL and FW_REGULAR does not
// compile.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

// These values go into the single byte lfCharSet. A zeroed LOGFONTW asks for ANSI_CHARSET, not
// DEFAULT_CHARSET.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

// Pitch takes the low two bits and family the high four, so one of each is combined with OR:
// FIXED_PITCH | FF_MODERN is 0x31. Families are numbers, not flags (FF_MODERN equals FF_ROMAN |
// FF_SWISS), so mask with 0xF0 and compare.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// GetObjectW fills this structure by byte count, so field order and sizes are part of the
// interface.
typedef struct tagLOGFONTW {
    LONG lfHeight;  // < 0: character height (em), > 0: cell height, 0: default
    LONG lfWidth;   // average character width, 0 for the natural width
    // In tenths of a degree, like lfOrientation: 900 is a quarter turn.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // Holds at most 31 characters, because the terminator takes one place.
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
typedef LOGFONTW LOGFONT;
typedef LPLOGFONTW LPLOGFONT;
typedef PLOGFONTW PLOGFONT;

// tmHeight is tmAscent + tmDescent and includes tmInternalLeading; tmExternalLeading is extra
// space between lines. With ascent 13, descent 3 and internal leading 3, the cell is 16 high and
// the em 13, which is what lfHeight -13 asks for.
typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
typedef TEXTMETRICW TEXTMETRIC;
typedef LPTEXTMETRICW LPTEXTMETRIC;
typedef PTEXTMETRICW PTEXTMETRIC;

// Brushes and pens.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// lbHatch has the size of a pointer, so the structure's size depends on the target; use sizeof.
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // only x is used
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Object types of GetObjectType and GetCurrentObject.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6

// Background modes.
#define TRANSPARENT 1
// Both modes are nonzero, which leaves 0 as the failure result of SetBkMode.
#define OPAQUE 2

// The high byte is set, which no RGB colour has, so this can't be mistaken for a real colour.
#define CLR_INVALID 0xFFFFFFFF

// ExtTextOutW options.
#define ETO_OPAQUE 0x0002
// The options are bits and may be combined; both work on the rectangle passed to ExtTextOutW.
#define ETO_CLIPPED 0x0004

// Clip results.
#define ERROR 0
// As a macro this replaces the word ERROR in all code after the include, so it can't serve as an
// enumerator there. NULLREGION is nonzero: an empty clip area is a success.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// GetDeviceCaps indices.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
// Pixels per inch, used to turn points into a font height: 9 points at 96 is -(9 * 96 / 72) = -12
// for lfHeight.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define DT_RASDISPLAY 1

// Objects.
WINGDIAPI HGDIOBJ WINAPI GetStockObject(int object);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one.
WINGDIAPI HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
// The object must not be selected in a device context at the time.
WINGDIAPI BOOL WINAPI DeleteObject(HGDIOBJ object);
WINGDIAPI int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
WINGDIAPI DWORD WINAPI GetObjectType(HGDIOBJ object);
WINGDIAPI HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
WINGDIAPI int WINAPI GetDeviceCaps(HDC dc, int index);

// Fonts and text.
WINGDIAPI HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logFont);
// The parameters follow the order of LOGFONTW's fields. The caller owns the font and ends it with
// DeleteObject.
WINGDIAPI HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
    DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
    DWORD pitchAndFamily, LPCWSTR faceName);
WINGDIAPI BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
WINGDIAPI BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
// The extents are running totals and need room for count entries. For widths 5, 7 and 6 with
// maxExtent 13, they are 5, 12 and 18, and fit is 2.
WINGDIAPI BOOL WINAPI GetTextExtentExPointW(
    HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT extents, LPSIZE size);
// The count is in characters, and advances, when given, holds one distance per character to the
// next one's origin.
WINGDIAPI BOOL WINAPI ExtTextOutW(
    HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* advances);
WINGDIAPI BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);

// Like the other setters here, it returns the previous value, so a caller can restore it.
WINGDIAPI COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
WINGDIAPI COLORREF WINAPI GetTextColor(HDC dc);
WINGDIAPI COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
WINGDIAPI COLORREF WINAPI GetBkColor(HDC dc);
WINGDIAPI int WINAPI SetBkMode(HDC dc, int mode);
WINGDIAPI int WINAPI GetBkMode(HDC dc);

// Brushes, pens and shapes.
WINGDIAPI HBRUSH WINAPI CreateSolidBrush(COLORREF color);
WINGDIAPI HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* logBrush);
WINGDIAPI HPEN WINAPI CreatePen(int style, int width, COLORREF color);
WINGDIAPI HPEN WINAPI CreatePenIndirect(const LOGPEN* logPen);
// Outlines with the current pen and fills with the current brush. The right and bottom edges are
// excluded: 0, 0, 10, 10 covers pixels 0 to 9.
WINGDIAPI BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
WINGDIAPI BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws from the current position up to but not including the end point, which becomes the new
// position.
WINGDIAPI BOOL WINAPI LineTo(HDC dc, int x, int y);
// Neither uses nor moves the current position, unlike LineTo.
WINGDIAPI BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
WINGDIAPI COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
WINGDIAPI COLORREF WINAPI GetPixel(HDC dc, int x, int y);

// Clipping.
WINGDIAPI int WINAPI GetClipBox(HDC dc, LPRECT rect);
// Can only shrink the clip area, never widen it.
WINGDIAPI int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// These macros replace the plain name wherever it appears, including a class's own method called
// GetObject.
#define GetObject GetObjectW
#define CreateFontIndirect CreateFontIndirectW
#define CreateFont CreateFontW
#define GetTextMetrics GetTextMetricsW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentExPoint GetTextExtentExPointW
#define ExtTextOut ExtTextOutW
#define TextOut TextOutW
