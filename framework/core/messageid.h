#pragma once
// A message's identity, without Qt: the code below the Qt layers (the atomic writer) names
// its reasons with it, and the layers above translate them (framework/core/usermessage.h).

#include <cstring>

// The marker lupdate looks for; without Qt it only gives back the English text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

struct MessageId {
    const char *context; // the module's translation context
    const char *text;    // English, with "%s" places
};

// The same message: the same context and the same English source, the key a translation
// is found by.
inline bool operator==(const MessageId &a, const MessageId &b)
{
    return std::strcmp(a.context, b.context) == 0 && std::strcmp(a.text, b.text) == 0;
}
