/*
 * The constructor and destructor are defined here because destroying the unique_ptr member needs
 * the complete DialogState.
 */
#include "user/Window.h"

#include "user/DialogState.h"
#include "user/WindowSurface.h"
#include "user/WindowTextRecorder.h"

namespace nimbrel::user {

Window::Window() = default;
Window::~Window() = default;

}  // namespace nimbrel::user
