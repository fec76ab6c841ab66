#pragma once
// A help service for tests: shows nothing, records what it was asked to show, and answers
// that it was shown.

#include <string>
#include <utility>
#include <vector>

#include "framework/core/ihelpservice.h"

class CQuietHelp : public IHelpService {
public:
    bool ShowHelp(const std::string &file, HelpCommand command) override
    {
        shown.emplace_back(file, command);
        return true;
    }
    bool StartKeywordHelp(const std::string &file, const std::string &keyword) override
    {
        started.emplace_back(file, keyword);
        return true;
    }
    std::vector<std::pair<std::string, HelpCommand>> shown;
    // File and keyword of each keyword help started.
    std::vector<std::pair<std::string, std::string>> started;
};
