/*
 * Builds the answer by resolving the name once per kind and writing a block of lines for each kind
 * that has places. A block is a heading, the numbered places and, where it applies, a remark on
 * the winner. The blocks gather in one list that is joined at the end, while found and entry are
 * set along the way.
 */
#include "view/findnameanswer.h"

#include <QCoreApplication>
#include <QStringList>

#include "libedit/librarynamerows.h"

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("FindName", text);
}

} // namespace

FindNameAnswer AnswerFindName(const ResolutionIndex &index, std::string_view name)
{
    FindNameAnswer answer;
    QStringList lines;
    for (const NameKind kind : {NameKind::Symbol, NameKind::Schematic}) {
        const NameResolution resolution = index.Resolve(name, kind);
        if (resolution.places.empty())
            continue;
        answer.found = true;
        lines << (kind == NameKind::Symbol ? Tr(QT_TRANSLATE_NOOP("FindName", "Symbol:"))
                                           : Tr(QT_TRANSLATE_NOOP("FindName", "Schematic:")));
        int number = 0;
        for (const NamePlace &place : resolution.places) {
            const QString label = SourceLabel(index, place.source);
            const char *format = place.possible                      ? QT_TRANSLATE_NOOP("FindName", "%1. %2: a Megafile, may hold it")
                                 : place.source == resolution.winner ? QT_TRANSLATE_NOOP("FindName", "%1. %2: used")
                                                                     : QT_TRANSLATE_NOOP("FindName", "%1. %2: hidden");
            // The label goes in last, so that a "%1" inside it is not taken for a placeholder.
            lines << Tr(format).arg(++number).arg(label);
        }
        if (resolution.winner < 0)
            lines << Tr(QT_TRANSLATE_NOOP("FindName", "No listed place holds it."));
        else if (resolution.uncertain)
            lines << Tr(QT_TRANSLATE_NOOP("FindName", "A Megafile before the place used may hide it."));
        // Source 0 leaves entry at -1 and the next kind may still set it: symbol winner 0 with
        // schematic winner 3 gives the entry of source 3.
        if (answer.entry < 0 && resolution.winner > 0)
            answer.entry = index.Source(resolution.winner).entry;
    }
    if (!answer.found)
        lines << Tr(QT_TRANSLATE_NOOP("FindName", "No place holds this name."));
    answer.text = lines.join(QLatin1Char('\n'));
    return answer;
}
