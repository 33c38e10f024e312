/*
 * Keeps the values a feature entry is built with, for the derived classes to inherit.
 */
#include "app/features/FeatureItem.h"

FeatureItem::FeatureItem(UINT iconId, UINT captionId, UINT descriptionId, bool closeAfterRun)
    : CloseAfterRun(closeAfterRun), IconId(iconId), CaptionId(captionId), DescriptionId(descriptionId)
{
}

FeatureItem::~FeatureItem() = default;
