#include "user/Window.h"

#include "user/DialogState.h"

namespace nimbrel::user {

Window::Window() = default;
Window::~Window() = default;

}  // namespace nimbrel::user
