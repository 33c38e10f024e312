// The six features of the main window, static objects of the process defined
// in AppGlobals.cpp (after the main window object), in display order.
#pragma once

#include <array>

#include "app/features/FeatureItem.h"

constexpr int FeatureCount = 6;

// Position i of the feature list shows FeatureItems[i].
extern const std::array<FeatureItem*, FeatureCount> FeatureItems;
