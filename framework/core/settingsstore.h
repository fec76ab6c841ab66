#pragma once
// Where the program's settings live. The environment is read at every call, so a test
// (or a tool run with another XDG_CONFIG_HOME) sees its own store.

#include <QString>
#include <string>

// $XDG_CONFIG_HOME when it is an absolute path, otherwise $HOME/.config; "" without either.
std::string ConfigHomeDirectory();

// The settings store of organisation "Korvalent", application "Korvalent Project Manager":
// the INI file <config home>/Korvalent/Korvalent Project Manager.ini; "" without a home.
QString SettingsStorePath();
