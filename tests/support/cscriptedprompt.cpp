/*
 * Turns script mismatches and unmet expectations into GoogleTest failures that let the test run
 * on.
 */
#include "tests/support/cscriptedprompt.h"

#include <gtest/gtest.h>

CScriptedPrompt::~CScriptedPrompt()
{
    Verify();
}

bool CScriptedPrompt::Verify()
{
    const std::vector<std::string> left = PendingDescriptions();
    for (const std::string &expectation : left)
        ADD_FAILURE() << "expected but never asked: " << expectation;
    // Cleared so that the destructor's Verify() does not report them again.
    ClearExpectations();
    return left.empty();
}

void CScriptedPrompt::Fail(const std::string &text)
{
    ADD_FAILURE() << text;
}
