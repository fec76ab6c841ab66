#include "framework/widgets/buttonpicturerule.h"

#include <QApplication>
#include <QStyleFactory>

CButtonPictureStyle::CButtonPictureStyle(QStyle *base) : QProxyStyle(base) {}

int CButtonPictureStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                   QStyleHintReturn *returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ApplyButtonPictureRule()
{
    // A fresh copy of the style in use (the one -style or the desktop chose), so that the
    // application's present style object is not taken over while it is still installed.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new CButtonPictureStyle(base));
}
