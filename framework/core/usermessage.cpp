/*
 * Renders a message in English or in the user's language, including messages whose last argument
 * is itself a message.
 */
#include "framework/core/usermessage.h"

#include <QCoreApplication>

#include "framework/core/textformat.h"

UserMessage::UserMessage(const MessageId &id, std::vector<std::string> args, const UserMessage &reason)
    : m_id(id), m_args(std::move(args)), m_reason(std::make_shared<const UserMessage>(reason))
{
    // Keeps m_args non-empty whenever m_reason is set; Translated relies on that when it
    // overwrites the last argument.
    m_args.push_back(reason.English());
}

QString UserMessage::Translated() const
{
    const QString text = QCoreApplication::translate(m_id.context, m_id.text);
    if (!m_reason)
        return QString::fromStdString(FormatTextWith(text.toStdString(), m_args));
    std::vector<std::string> args = m_args;
    args.back() = m_reason->Translated().toStdString();
    return QString::fromStdString(FormatTextWith(text.toStdString(), args));
}

UserMessage ReasonMessage(const Reason &reason)
{
    if (!reason.cause || reason.args.empty())
        return UserMessage(reason.id, reason.args);
    // The last argument is the cause's English, which the UserMessage constructor appends again,
    // so it is dropped here lest it appear twice.
    std::vector<std::string> args(reason.args.begin(), reason.args.end() - 1);
    return UserMessage(reason.id, std::move(args), ReasonMessage(*reason.cause));
}

std::string UserMessage::English() const
{
    return FormatTextWith(m_id.text, m_args);
}
