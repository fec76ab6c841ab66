#pragma once
// Choosing a directory. Every Browse button asks through this service: the running program
// answers with its Select Directory dialog (libedit), tests script it.

#include <optional>
#include <string>

#include "framework/core/messageid.h"

class IDirectoryChooser {
public:
    virtual ~IDirectoryChooser() = default;
    // The chosen directory, or nothing when the user cancels. title: the chooser's, in the
    // user's language; start: where to begin.
    virtual std::optional<std::string> ChooseDirectory(const MessageId &title, const std::string &start) = 0;
};
