// Stand-ins for the program around a project document in benchmarks: a prompt that no
// benchmark may reach, and a host with no main window, office or active document.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/core/iuserprompt.h"
#include "project/iquondelhost.h"

class CSilentPrompt : public IUserPrompt {
public:
    PromptAnswer Show(const UserMessage &message, PromptIcon, PromptButtons) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", message.English().c_str());
        std::abort();
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return {}; }
};

class CBenchHost : public IQuondelHost {
public:
    bool HasMainWindow() const override { return false; }
    bool NoActiveProject() const override { return false; }
    CTarnwickOffice *Office() override { return nullptr; }
    IEditorLink *EditorLink() override { return link; }
    IEditorLink *link = nullptr; // a linked editor, when the benchmark has one
};
