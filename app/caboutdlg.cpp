/*
 * Lays out the About box and runs it modally. The constructor builds a picture, a column of labels
 * beside it and a button row below, with every widget a child of the dialog, so nothing is deleted
 * by hand. DoHelpAbout keeps the dialog on the stack, which ties its life to the one exec() call.
 */
#include "app/caboutdlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/appversion.h"
#include "framework/core/programname.h"
#include "framework/core/usermessage.h"
#include "framework/widgets/programpictures.h"

CAboutDlg::CAboutDlg(const Texts &texts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About Project Manager"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("aboutPicture"));
    picture->setAccessibleName(tr("Tarnwick Office"));
    picture->setPixmap(OwnPicture("quondel").pixmap(QSize(48, 48)));

    // Starts without a parent; body takes it over through addLayout below, and the dialog's own
    // layout takes over body.
    auto *lines = new QVBoxLayout;
    auto *title = new QLabel(UserMessage(kProgramTitle).Translated(), this);
    title->setObjectName(QStringLiteral("aboutTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lines->addWidget(title);
    // The program's own version beside the suite's texts, as --version gives it.
    auto *version = new QLabel(tr("Version %1 (commit %2)")
                                   .arg(QStringLiteral(QUONDEL_VERSION), QStringLiteral(QUONDEL_COMMIT)),
                               this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines->addWidget(version);
    for (size_t i = 0; i < texts.size(); ++i) {
        // An absent text and an empty one are both passed over, so neither leaves a blank row. The
        // object name keeps the position in the array: with just texts[0] and texts[3] filled, the
        // labels are aboutText1 and aboutText4.
        if (!texts[i] || texts[i]->empty())
            continue;
        auto *line = new QLabel(QString::fromUtf8(*texts[i]), this);
        line->setObjectName(QStringLiteral("aboutText%1").arg(i + 1));
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(line);
    }
    lines->addWidget(new QLabel(tr("Part of the Tarnwick Office suite."), this));

    auto *body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addLayout(lines, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("aboutButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
}

void CAboutDlg::DoHelpAbout(const Texts &texts, QWidget *parent)
{
    CAboutDlg box(texts, parent);
    box.exec();
}
