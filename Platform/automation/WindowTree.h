// The `ui tree` document of this process: its windows with what each shows
// (class, control id, dialog template, text, rectangle, state, the check
// state and items of controls, the texts drawn at its last paint), the soft
// keys of the window in front and the pop-up menu that is open.
#pragma once

#include <nlohmann/json.hpp>

namespace nimbrel::automation {

// The windows are read at once under the user area's lock; then, when
// `askControls`, each control's description is read without the lock. The
// controls publish theirs, but one that does not is asked on its own thread,
// which a busy thread keeps waiting: the caller only asks an idle program.
nlohmann::json WindowTreeDocument(bool askControls);

}  // namespace nimbrel::automation
