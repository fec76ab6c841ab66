#pragma once
// One rule for the pictures on buttons: the buttons of dialogs and message boxes show their
// text only. Some desktop styles put stock pictures on standard buttons (a tick on OK, a
// lifebuoy on Help) while the program's own buttons have none; the rule holds for every
// box and dialog of the application, whatever style the desktop chooses.

#include <QProxyStyle>

class QApplication;

// The application's style with the pictures of standard dialog buttons turned off.
class CButtonPictureStyle : public QProxyStyle {
public:
    // base: the style to follow in everything else (owned); none: the desktop's style.
    explicit CButtonPictureStyle(QStyle *base = nullptr);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

// Makes the rule the application's: its style becomes a CButtonPictureStyle over the one
// it had. Called once, after the application object exists and before any window.
void ApplyButtonPictureRule();
