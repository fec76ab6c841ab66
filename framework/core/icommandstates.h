#pragma once
// Asked by the main window for every command whose state may depend on what the window shows
// (the project view: commands that would change the project while the schematic editor has
// windows open).

#include <optional>

class ICommandStates {
public:
    virtual ~ICommandStates() = default;
    // true or false to decide, nothing to leave the command as the command table has it.
    virtual std::optional<bool> CommandEnabled(int id) const = 0;
};
