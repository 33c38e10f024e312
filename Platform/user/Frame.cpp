/*
 * Reads the client rectangle from the display layout on each call.
 */
#include "user/Frame.h"

#include "display/Screen.h"

namespace nimbrel::user {

RECT FrameClientArea()
{
    return display::Layout().client;
}

}  // namespace nimbrel::user
