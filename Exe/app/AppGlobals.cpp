#include "app/AppGlobals.h"

#include "app/features/BackupFeature.h"
#include "app/features/FeatureItems.h"
#include "app/features/GroupsFeature.h"
#include "app/features/MissedCallFeature.h"
#include "app/features/OwnNumberFeature.h"
#include "app/features/ScheduleFeature.h"
#include "app/features/StatisticsFeature.h"
#include "app/framework/ScreenScale.h"

// The static objects of the process are defined here, in one translation
// unit, so that they are constructed in the order they are written and
// destroyed in the reverse order after WinMain returns: the main window
// object with its settings first, then the feature items, then the screen
// scale values.
AppGlobals App;

namespace {

// The main window's features, in display order.
OwnNumberFeature OwnNumber;
GroupsFeature Groups;
MissedCallFeature MissedCalls;
ScheduleFeature Schedule;
StatisticsFeature Statistics;
BackupFeature Backup;

}  // namespace

const std::array<FeatureItem*, FeatureCount> FeatureItems = {
    &OwnNumber, &Groups, &MissedCalls, &Schedule, &Statistics, &Backup};

ScreenScale Screen;
