// The device screen of a GUI process: one framebuffer with the Smartphone
// frame (caption bar at the top, soft-key bar at the bottom) around the client
// area in which the user area composes the windows. A backend shows it:
// `headless` keeps it in memory for screenshots, `sdl` (later) in a window.
#pragma once

#include <filesystem>
#include <string>

#include "gdi/Surface.h"

namespace nimbrel::display {

struct FrameLayout {
    RECT screen;    // the whole screen
    RECT caption;   // title bar of the active top-level window
    RECT client;    // where windows are shown (screen less the two bars)
    RECT softKeys;  // bar with the two soft-key labels
};

// Sizes from the device configuration (screen size, DPI), read once.
const FrameLayout& Layout();

// The process's framebuffer, created on first use.
gdi::Surface& ScreenSurface();

struct SoftKey {
    std::u16string label;
    bool enabled = true;
};

// Draw the frame's bars onto the framebuffer.
void DrawCaption(const std::u16string& title);
void DrawSoftKeys(const SoftKey& left, const SoftKey& right);

// Tells the backend that the framebuffer changed.
void Present();

// Writes the framebuffer as a PNG file; false (with errno-style reason in
// *error when given) when the file cannot be written.
bool WritePng(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace nimbrel::display
