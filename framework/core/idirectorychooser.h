#pragma once
// Choosing a directory. Every Browse button asks through this service: the running program
// answers with its Select Directory dialog (libedit), tests script it.

#include <optional>
#include <string>

class IDirectoryChooser {
public:
    virtual ~IDirectoryChooser() = default;
    // The chosen directory, or nothing when the user cancels. start: where to begin.
    virtual std::optional<std::string> ChooseDirectory(const std::string &title, const std::string &start) = 0;
};
