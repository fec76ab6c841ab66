#pragma once
// The program's name as the desktop, the settings store and every box show it.

#include <QtGlobal>

#include "framework/core/messageid.h"

// The settings store's application name and, in English, the title of the main window and
// of every box.
constexpr const char *kAppTitle = QT_TRANSLATE_NOOP("Framework", "Korvalent Project Manager");
// That title as the user reads it.
inline constexpr MessageId kProgramTitle{"Framework", kAppTitle};
// The company under which the settings store lives.
constexpr const char *kCompanyName = "Korvalent";
