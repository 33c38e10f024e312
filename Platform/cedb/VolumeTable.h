// The volumes mounted in this process, by the CEGUID the mount handed out.
#pragma once

#include <memory>

#include "windbase.h"

namespace nimbrel::cedb {

class Volume;

// Enters a mounted volume and returns its new identifier: random, never the
// system or the invalid identifier, never one in use.
CEGUID RegisterVolume(std::shared_ptr<Volume> volume);
// The volume with an identifier, or null.
std::shared_ptr<Volume> FindVolume(const CEGUID& guid);
// Removes and returns it, or null when there is none.
std::shared_ptr<Volume> RemoveVolume(const CEGUID& guid);

}  // namespace nimbrel::cedb
