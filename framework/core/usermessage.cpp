#include "framework/core/usermessage.h"

#include <cstring>

#include <QCoreApplication>

#include "framework/core/textformat.h"

bool operator==(const MessageId &a, const MessageId &b)
{
    return std::strcmp(a.context, b.context) == 0 && std::strcmp(a.text, b.text) == 0;
}

QString UserMessage::Translated() const
{
    const QString text = QCoreApplication::translate(m_id.context, m_id.text);
    return QString::fromStdString(FormatTextWith(text.toStdString(), m_args));
}

std::string UserMessage::English() const
{
    return FormatTextWith(m_id.text, m_args);
}
