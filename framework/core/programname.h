#pragma once
// The program's name as the desktop, the settings store and every box show it.

#include <QtGlobal>

// The title of the main window and of every box, and the settings store's application name.
constexpr const char *kAppTitle = QT_TRANSLATE_NOOP("Messages", "Korvalent Project Manager");
// The company under which the settings store lives.
constexpr const char *kCompanyName = "Korvalent";
