#pragma once
// The texts still passed as finished English text (titles, file filters, a member's status
// text), in the user's language: translated whole with the context "Messages". A message
// raised by identity needs none of this (UserMessage::Translated).

#include <string>

#include <QString>

constexpr const char *kMessagesContext = "Messages";

// The text in the user's language; itself when there is no translation for it.
QString TranslatedMessage(const std::string &text);

