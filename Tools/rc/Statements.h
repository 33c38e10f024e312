// The resource statements of a script, one compiler each. Each is called with
// the reader just after the statement's keyword (and the resource's name) and
// adds what it compiles to the context.
#pragma once

#include "rc/ScriptContext.h"

namespace nimbrel::rc {

// name DIALOG|DIALOGEX x, y, cx, cy [, help id]; options; BEGIN controls END.
// Both compile to the standard DLGTEMPLATE layout.
void CompileDialog(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where);

// name MENU; BEGIN POPUP/MENUITEM ... END, in the standard menu template layout.
void CompileMenu(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where);

// name ACCELERATORS; BEGIN key, command [, type] [, options] ... END.
void CompileAccelerators(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where);

// STRINGTABLE; BEGIN id [,] "text" ... END: one zero-terminated RT_STRING per id.
void CompileStringTable(ScriptContext& context);

// name ICON "image.png" [, "image.png"]...: one image per size in one group.
void CompileIcon(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where);

// name RCDATA "file", or name RCDATA BEGIN strings and numbers END.
void CompileRcData(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where);

}  // namespace nimbrel::rc
