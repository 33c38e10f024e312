#include "display/Input.h"

#include <memory>
#include <mutex>

namespace nimbrel::display {
namespace {

struct InputState {
    std::mutex mutex;
    // Shared so that a delivery in progress keeps the handler it started
    // with while another thread replaces it.
    std::shared_ptr<const InputHandler> handler;
};

InputState& State()
{
    // Never destroyed: a backend thread may still deliver during exit.
    static InputState* state = new InputState;
    return *state;
}

}  // namespace

InputHandler SetInputHandler(InputHandler handler)
{
    auto replacement = handler ? std::make_shared<const InputHandler>(std::move(handler)) : nullptr;
    InputState& state = State();
    std::lock_guard lock(state.mutex);
    std::swap(state.handler, replacement);
    return replacement ? *replacement : InputHandler{};
}

bool DeliverInput(const InputEvent& event)
{
    std::shared_ptr<const InputHandler> handler;
    {
        InputState& state = State();
        std::lock_guard lock(state.mutex);
        handler = state.handler;
    }
    if (!handler)
        return false;
    (*handler)(event);
    return true;
}

}  // namespace nimbrel::display
