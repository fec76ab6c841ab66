/*
 * Routes prompts to a person or to a recorder that answers on its own. The router picks its target
 * on each call: the unattended prompt while a scope has set one, else the interactive prompt. Each
 * scope saves the router pointer it replaces and restores it on destruction, so scopes of one kind
 * must end in reverse order of creation, and before the router.
 */
#include "framework/core/cunattendedprompt.h"

PromptAnswer CUnattendedPrompt::CautiousAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::YesNo: return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel: break;
    }
    return PromptAnswer::Cancel;
}

PromptAnswer CUnattendedPrompt::Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons)
{
    const bool question = buttons != PromptButtons::Ok;
    m_records.push_back({message.English(), icon, question, message});
    return CautiousAnswer(buttons);
}

std::optional<std::string> CUnattendedPrompt::ChooseOpenFile(const FileChooserRequest &)
{
    // The error icon ranks this above declined questions: after a Yes/No question and then this
    // request, FirstFailure returns this text, not the question's.
    m_records.push_back({kNoFileChooser.text, PromptIcon::Error, true, UserMessage(kNoFileChooser)});
    return std::nullopt;
}

std::optional<std::string> CUnattendedPrompt::ChooseSaveFile(const FileChooserRequest &)
{
    m_records.push_back({kNoFileChooser.text, PromptIcon::Error, true, UserMessage(kNoFileChooser)});
    return std::nullopt;
}

std::string CUnattendedPrompt::FirstFailure() const
{
    const Record *first = FirstFailureRecord();
    return first != nullptr ? first->text : std::string();
}

// The pointer leads into m_records, so a later message or file request, which appends there, can
// invalidate it.
const CUnattendedPrompt::Record *CUnattendedPrompt::FirstFailureRecord() const
{
    for (const Record &record : m_records)
        if (record.icon == PromptIcon::Error)
            return &record;
    for (const Record &record : m_records)
        if (record.question)
            return &record;
    // This need not be a failure: after a single plain message with an Ok button, that record is
    // returned although HasFailure is false.
    return m_records.empty() ? nullptr : &m_records.front();
}

bool CUnattendedPrompt::HasFailure() const
{
    for (const Record &record : m_records)
        if (record.icon == PromptIcon::Error || record.question)
            return true;
    return false;
}

PromptAnswer CPromptRouter::Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons)
{
    // Recorded before the interactive prompt runs, so the message is kept before the user has
    // answered it.
    if (m_pShown != nullptr && m_pUnattended == nullptr)
        m_pShown->push_back({message.English(), icon, buttons != PromptButtons::Ok, message});
    return Current().Show(message, icon, buttons);
}

PromptAnswer CPromptRouter::ShowWithTitle(const UserMessage &title, const UserMessage &message, PromptIcon icon,
                                          PromptButtons buttons)
{
    return Current().ShowWithTitle(title, message, icon, buttons);
}

std::optional<std::string> CPromptRouter::ChooseOpenFile(const FileChooserRequest &request)
{
    return Current().ChooseOpenFile(request);
}

std::optional<std::string> CPromptRouter::ChooseSaveFile(const FileChooserRequest &request)
{
    return Current().ChooseSaveFile(request);
}

CUnattendedScope::CUnattendedScope(CPromptRouter &router) : m_router(router), m_pPrevious(router.m_pUnattended)
{
    m_router.m_pUnattended = &m_prompt;
}

CUnattendedScope::~CUnattendedScope()
{
    // A null previous pointer sends questions back to the interactive prompt; otherwise the
    // enclosing scope's prompt takes over again.
    m_router.m_pUnattended = m_pPrevious;
}

CShownMessagesScope::CShownMessagesScope(CPromptRouter &router) : m_router(router), m_pPrevious(router.m_pShown)
{
    m_router.m_pShown = &m_shown;
}

CShownMessagesScope::~CShownMessagesScope()
{
    m_router.m_pShown = m_pPrevious;
}

std::string CShownMessagesScope::FirstError() const
{
    for (const CUnattendedPrompt::Record &record : m_shown)
        if (record.icon == PromptIcon::Error)
            return record.text;
    return {};
}
