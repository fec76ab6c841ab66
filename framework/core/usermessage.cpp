#include "framework/core/usermessage.h"

#include <cstring>

#include "framework/core/textformat.h"

bool operator==(const MessageId &a, const MessageId &b)
{
    return std::strcmp(a.context, b.context) == 0 && std::strcmp(a.text, b.text) == 0;
}

std::string UserMessage::English() const
{
    return FormatTextWith(m_id.text, m_args);
}
