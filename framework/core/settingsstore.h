#pragma once
// Where the program's settings live. The environment is read at every call, so a test
// (or a tool run with another XDG_CONFIG_HOME) sees its own store.

#include <QString>
#include <chrono>
#include <string>

// $XDG_CONFIG_HOME when it is an absolute path, otherwise $HOME/.config; "" without either.
std::string ConfigHomeDirectory();

// The settings store of organisation "Korvalent", application "Korvalent Project Manager":
// the INI file <config home>/Korvalent/Korvalent Project Manager.ini; "" without a home.
QString SettingsStorePath();

// How long a save waits for a project file that another program holds locked before it
// fails: Files/LockTimeoutMilliseconds in the settings store, 5000 when unset or not a
// number from 0 to 600000.
std::chrono::milliseconds ProjectLockTimeout();
