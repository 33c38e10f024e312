// Reads a PNG file into 32-bit pixels with libpng.
#pragma once

#include <filesystem>
#include <string>

#include "resources/IconImage.h"

namespace nimbrel::rc {

// The image as 0xAARRGGBB pixels, or nothing with the reason in *error.
std::optional<resources::IconPixels> ReadPng(const std::filesystem::path& path, std::string* error);

}  // namespace nimbrel::rc
