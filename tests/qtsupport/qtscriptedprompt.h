/*
 * Plays the user for code that asks through IUserPrompt or IDirectoryChooser. Messages and
 * choosers share one queue, and each call is compared with its front entry alone, so the order
 * across both kinds matters. A match removes the entry and returns its answer; a mismatch leaves
 * the queue as it is, notes a failure and gives an answer with which the caller can go on.
 */
#pragma once
// Scripted ask-the-user and directory-chooser services for the QtTest stories: a test
// queues the texts it expects, in order, with the answers to give; anything else is
// recorded as a failure, which the test checks with Failures().

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/idirectorychooser.h"
#include "framework/core/iuserprompt.h"

class CQtScriptedPrompt : public IUserPrompt, public IDirectoryChooser {
public:
    void ExpectMessage(std::string text, PromptIcon icon, PromptButtons buttons, PromptAnswer answer)
    {
        m_expected.push_back({Kind::Message, std::move(text), icon, buttons, answer, {}});
    }
    // An answer of nullopt scripts a chooser that gives back no file. A mismatch returns the same
    // value, so Failures() is what tells the two apart.
    void ExpectOpenFile(std::optional<std::string> answer) { m_expected.push_back({Kind::Open, {}, {}, {}, {}, answer}); }
    void ExpectSaveFile(std::optional<std::string> answer) { m_expected.push_back({Kind::Save, {}, {}, {}, {}, answer}); }
    void ExpectDirectory(std::optional<std::string> answer) { m_expected.push_back({Kind::Directory, {}, {}, {}, {}, answer}); }

    // Every mismatch so far, and every expectation not met.
    std::vector<std::string> Failures() const
    {
        // Works on a copy, so a second call does not list the pending entries twice.
        std::vector<std::string> all = m_failures;
        for (const Expectation &e : m_expected)
            all.push_back("not asked: " + (e.kind == Kind::Message ? e.text : std::string("a chooser")));
        return all;
    }

    PromptAnswer Message(const std::string &text, PromptIcon icon, PromptButtons buttons) override
    {
        // The test for an empty queue comes first because front() on an empty deque is undefined.
        if (m_expected.empty() || m_expected.front().kind != Kind::Message || m_expected.front().text != text
            || m_expected.front().icon != icon || m_expected.front().buttons != buttons) {
            m_failures.push_back("unexpected message: " + text);
            // With no scripted answer, a plain Ok box gets Ok and a box with any other buttons
            // gets Cancel.
            return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
        }
        const PromptAnswer answer = m_expected.front().answer;
        m_expected.pop_front();
        return answer;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override
    {
        // Stored before the queue is checked, so a test can see the filter of an unexpected call
        // too.
        lastFilter = request.filter;
        return Take(Kind::Open, "open-file chooser");
    }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override
    {
        return Take(Kind::Save, "save-file chooser");
    }
    std::optional<std::string> ChooseDirectory(const std::string &, const std::string &start) override
    {
        lastStart = start;
        return Take(Kind::Directory, "directory chooser");
    }

    std::string lastFilter;
    std::string lastStart;

private:
    enum class Kind { Message, Open, Save, Directory };
    struct Expectation {
        Kind kind;
        std::string text;
        PromptIcon icon;
        PromptButtons buttons;
        PromptAnswer answer;
        std::optional<std::string> file;
    };

    std::optional<std::string> Take(Kind kind, const char *what)
    {
        if (m_expected.empty() || m_expected.front().kind != kind) {
            m_failures.push_back(std::string("unexpected ") + what);
            return std::nullopt;
        }
        // Copied out first, because pop_front() destroys the entry.
        std::optional<std::string> answer = m_expected.front().file;
        m_expected.pop_front();
        return answer;
    }

    std::deque<Expectation> m_expected;
    std::vector<std::string> m_failures;
};
