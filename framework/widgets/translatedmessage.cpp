#include "framework/widgets/translatedmessage.h"

#include <iterator>
#include <optional>
#include <vector>

#include <QCoreApplication>

namespace {

// The formats of the texts still raised as finished English text (the program-start
// failures); every other message is raised by identity and translated by the prompt. The
// texts without a "%s" are translated whole and need no entry here.
constexpr const char *kFormats[] = {
    QT_TRANSLATE_NOOP("Messages", "Error executing program\n%s"),
    QT_TRANSLATE_NOOP("Messages", "Error executing program, CODE=%s"),
    QT_TRANSLATE_NOOP("Messages", "Error executing program archive.exe\n%s"),
};

// The parts of text that fill the format's "%s" places, leftmost first; none when the text
// is not made from the format.
std::optional<std::vector<std::string>> Fill(const std::string &format, const std::string &text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = format.find("%s", start)) != std::string::npos; start = at + 2)
        pieces.push_back(format.substr(start, at - start));
    pieces.push_back(format.substr(start));
    if (pieces.size() < 2 || text.compare(0, pieces.front().size(), pieces.front()) != 0)
        return std::nullopt;
    std::vector<std::string> parts;
    size_t pos = pieces.front().size();
    for (size_t i = 1; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        const size_t found = last ? (text.size() >= pos + pieces[i].size() &&
                                             text.compare(text.size() - pieces[i].size(), pieces[i].size(), pieces[i]) == 0
                                         ? text.size() - pieces[i].size()
                                         : std::string::npos)
                                  : text.find(pieces[i], pos);
        if (found == std::string::npos || found < pos)
            return std::nullopt;
        parts.push_back(text.substr(pos, found - pos));
        pos = found + pieces[i].size();
    }
    return parts;
}

} // namespace

std::vector<const char *> MessageFormats()
{
    return {std::begin(kFormats), std::end(kFormats)};
}

QString TranslatedMessage(const std::string &text)
{
    const QString whole = QCoreApplication::translate(kMessagesContext, text.c_str());
    if (whole != QString::fromUtf8(text))
        return whole;
    for (const char *format : kFormats) {
        const std::optional<std::vector<std::string>> parts = Fill(format, text);
        if (!parts)
            continue;
        QString translated = QCoreApplication::translate(kMessagesContext, format);
        if (translated == QString::fromUtf8(format))
            return whole;
        for (const std::string &part : *parts) {
            const qsizetype at = translated.indexOf(QLatin1String("%s"));
            if (at < 0)
                break;
            translated.replace(at, 2, QString::fromUtf8(part));
        }
        return translated;
    }
    return whole;
}
