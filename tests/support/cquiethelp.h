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
    bool ShowTopic(const std::string &file, const std::string &topic) override
    {
        topics.emplace_back(file, topic);
        return true;
    }
    bool StartKeywordHelp(const std::string &file, const std::string &keyword) override
    {
        started.emplace_back(file, keyword);
        return true;
    }
    std::vector<std::pair<std::string, HelpCommand>> shown;
    // File and topic of each topic shown.
    std::vector<std::pair<std::string, std::string>> topics;
    // File and keyword of each keyword help started.
    std::vector<std::pair<std::string, std::string>> started;
};
