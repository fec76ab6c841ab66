#pragma once
// The program's messages in the user's language. The model keeps its texts as plain
// English bytes and formats them itself; they are translated here, at the boundary where
// they are shown, through Qt's translation with the fixed context "Messages". A text made
// from one of the program's message formats is recognised by its format: the format is
// translated and the parts that filled its "%s" (paths, names, the system's reasons) are
// put back unchanged.

#include <string>
#include <vector>

#include <QString>

constexpr const char *kMessagesContext = "Messages";

// The text in the user's language; itself when there is no translation for it.
QString TranslatedMessage(const std::string &text);

// The message formats recognised (for checking that a translation covers them).
std::vector<const char *> MessageFormats();
