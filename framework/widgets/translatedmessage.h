#pragma once
// The texts still raised as finished English text, in the user's language: translated
// whole with the context "Messages", or, for a program-start failure, by its format, whose
// "%s" parts (the system's reason) are put back unchanged. A message raised by identity
// needs none of this (UserMessage::Translated).

#include <string>
#include <vector>

#include <QString>

constexpr const char *kMessagesContext = "Messages";

// The text in the user's language; itself when there is no translation for it.
QString TranslatedMessage(const std::string &text);

// The message formats recognised (for checking that a translation covers them).
std::vector<const char *> MessageFormats();
