/*
 * Looks up finished English text under one fixed translation context.
 */
#include "framework/widgets/translatedmessage.h"

#include <QCoreApplication>

QString TranslatedMessage(const std::string &text)
{
    return QCoreApplication::translate(kMessagesContext, text.c_str());
}
