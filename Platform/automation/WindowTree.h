// The `ui tree` document of this process: its windows with what each shows
// (class, control id, dialog template, text, rectangle, state, the check
// state and items of controls, the texts drawn at its last paint), the soft
// keys of the window in front and the pop-up menu that is open.
#pragma once

#include <nlohmann/json.hpp>

namespace nimbrel::automation {

// The windows are read at once under the user area's lock; then, when
// `askControls`, each control is asked for its state on its own thread
// (without the lock). A program whose user-interface thread is busy would
// keep those questions waiting, so the caller only asks an idle program.
nlohmann::json WindowTreeDocument(bool askControls);

}  // namespace nimbrel::automation
