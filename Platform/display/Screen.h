// The device screen of a GUI process: one framebuffer with the Smartphone
// frame (caption bar at the top, soft-key bar at the bottom) around the client
// area in which the user area composes the windows. A backend shows it:
// `headless` keeps it in memory for screenshots, `sdl` in a window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gdi/Surface.h"

namespace nimbrel::display {

struct FrameLayout {
    RECT screen;    // the whole screen
    RECT caption;   // title bar of the active top-level window
    RECT client;    // where windows are shown (screen less the two bars)
    RECT softKeys;  // bar with the two soft-key labels
};

// Sizes from the device configuration (screen size, DPI), read once per
// device: the caption bar is 20 and the soft-key bar 26 pixels high at 96 DPI.
const FrameLayout& Layout();

// The process's framebuffer, created on first use with the frame's bars
// painted and the client area in the window colour. It is drawn on by the
// user-interface thread. The object stays the same for the life of the
// process (device contexts may keep pointing at it); when the process moves
// to another device its size follows that device's screen.
gdi::Surface& ScreenSurface();

struct SoftKey {
    std::u16string label;
    bool enabled = true;
};

// Draw the frame's bars onto the framebuffer: the title in bold at the left
// of the caption bar, the left label at the left and the right label at the
// right of the soft-key bar (greyed when disabled). A '&' in a label marks a
// mnemonic and is not shown.
void DrawCaption(const std::u16string& title);
void DrawSoftKeys(const SoftKey& left, const SoftKey& right);

// The texts the soft-key bar showed at its last paint, in the order drawn
// (left label, then right); what automation and tests read as the labels on
// the screen.
std::vector<gdi::DrawnText> SoftKeyBarTexts();

// The caption bar also shows the device's local time. Repaints the caption
// with its last title when the minute shown is no longer the current one and
// returns true (the caller then presents the screen); false when it is.
bool RefreshCaptionClock();

// What a presented frame shows: only the frame's bars around an empty
// client area, or at least one visible window in it.
enum class FrameContent { BarsOnly, Windows };

// Tells the backend that the framebuffer changed. A backend that opens a
// window on the host's desktop (sdl) opens it at the first frame that shows
// windows, so that a process that never shows one (a hidden run, a second
// instance that hands over and ends) puts nothing on the desktop; until then
// the frames stay in memory. Once open, the window takes every frame.
void Present(FrameContent content);

// Writes the framebuffer as a PNG file; false (with errno-style reason in
// *error when given) when the file cannot be written. The file appears
// whole or not at all.
bool WritePng(const std::filesystem::path& path, std::string* error = nullptr);
bool WritePng(const gdi::Surface& surface, const std::filesystem::path& path, std::string* error = nullptr);
// The PNG file's bytes of a surface, in memory (automation's screenshots).
bool EncodePng(const gdi::Surface& surface, std::string& png, std::string* error = nullptr);

}  // namespace nimbrel::display
