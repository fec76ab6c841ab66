#pragma once
// The scripted prompt for QtTest stories: a mismatch is recorded, and the test checks
// Failures() (QtTest has no failure to add from outside a test function's own checks).

#include <string>
#include <vector>

#include "tests/support/scriptedprompt.h"

class CQtScriptedPrompt : public CScriptedPromptBase {
public:
    // Every mismatch so far, and every expectation not met.
    std::vector<std::string> Failures() const
    {
        std::vector<std::string> all = m_failures;
        for (const std::string &left : PendingDescriptions())
            all.push_back("not asked: " + left);
        return all;
    }

protected:
    void Fail(const std::string &text) override { m_failures.push_back(text); }

private:
    std::vector<std::string> m_failures;
};
