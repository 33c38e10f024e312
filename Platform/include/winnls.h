// Locale functions: locale information, date and time formats, comparison.
#pragma once

#include "windef.h"
