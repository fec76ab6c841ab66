#pragma once
// Choosing a directory. The program's own Select Directory dialog takes its place later;
// until then the view asks through this service, which tests script.

#include <optional>
#include <string>

class IDirectoryChooser {
public:
    virtual ~IDirectoryChooser() = default;
    // The chosen directory, or nothing when the user cancels. start: where to begin.
    virtual std::optional<std::string> ChooseDirectory(const std::string &title, const std::string &start) = 0;
};
