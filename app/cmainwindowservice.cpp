/*
 * Vets the caller's activation token before signalling: a blank, a non-ASCII character or excess
 * length empties it.
 */
#include "app/cmainwindowservice.h"

#include "app/instancehandover.h"

void CMainWindowService::Activate(const QString &token)
{
    bool printable = token.size() <= kMaxActivationToken;
    for (const QChar c : token)
        printable = printable && c.unicode() > 0x20 && c.unicode() < 0x7f;
    emit Activated(printable ? token : QString());
}
