#pragma once
// A dialog's Help: its Help button and F1 open the program's help at the dialog's topic.
// Without a help service (a dialog run by a tool that shows no help) the button is
// disabled and F1 does nothing.

#include <string>

#include <QObject>

class IHelpService;
class QDialog;
class QPushButton;

class CDialogHelp : public QObject {
    Q_OBJECT

public:
    // Owned by the dialog, as its child.
    CDialogHelp(QDialog &dialog, QPushButton &button, std::string topic);

    void SetService(IHelpService *service);
    // The service, for the dialogs this one opens.
    IHelpService *Service() const { return m_pService; }
    // False when there is no service or it could not show the help (it has said why).
    bool Show();

private:
    QPushButton &m_button;
    std::string m_strTopic;
    IHelpService *m_pService = nullptr;
};
