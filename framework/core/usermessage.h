#pragma once
// A message the program raises: its identity and the arguments that fill it in.
//
// The identity is a named constant whose English text is marked for translation in its
// module's context:
//
//     inline constexpr MessageId kSomethingMessage{"Project", QT_TRANSLATE_NOOP("Project", "... %s ...")};
//
// The prompt that shows a message translates the text and then fills the "%s" places with
// the arguments, leftmost first. Code that must know which message it met compares the
// identity (UserMessage::Is), never the wording.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "framework/core/messageid.h"
#include "framework/core/reason.h"

class UserMessage {
public:
    // Implicit: a message without arguments is passed as its identity.
    UserMessage(const MessageId &id) : m_id(id) {} // NOLINT(google-explicit-constructor)
    UserMessage(const MessageId &id, std::vector<std::string> args) : m_id(id), m_args(std::move(args)) {}
    // A message whose last argument is the reason a lower layer gave by identity: its
    // English in English() (and in Args()), its translation in Translated().
    UserMessage(const MessageId &id, std::vector<std::string> args, const UserMessage &reason);

    const MessageId &Id() const { return m_id; }
    const std::vector<std::string> &Args() const { return m_args; }
    bool Is(const MessageId &id) const { return m_id == id; }

    // The English text with the arguments filled in: what a log, a terminal or an
    // automation client is given.
    std::string English() const;
    // The text in the program's language (the installed translators'), then filled in.
    QString Translated() const;

private:
    MessageId m_id;
    std::vector<std::string> m_args;
    std::shared_ptr<const UserMessage> m_reason; // the last argument, when it is a message
};

// A reason a lower layer gave by identity, as a message to fill a caller's message with
// (its cause, when it has one, translated with it).
UserMessage ReasonMessage(const Reason &reason);
