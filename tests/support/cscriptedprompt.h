#pragma once
// The scripted prompt for GoogleTest: a mismatch is a test failure, and expectations left
// over fail the test when the prompt is verified or destroyed.

#include "tests/support/scriptedprompt.h"

class CScriptedPrompt : public CScriptedPromptBase {
public:
    CScriptedPrompt() = default;
    ~CScriptedPrompt() override;
    CScriptedPrompt(const CScriptedPrompt &) = delete;
    CScriptedPrompt &operator=(const CScriptedPrompt &) = delete;

    // Fails the test for every expectation not yet met and forgets them; true when none.
    bool Verify();

protected:
    void Fail(const std::string &text) override;
};
