/*
 * Leads the button's click and the help shortcut into Show, which asks the current service for the
 * dialog's topic. The service can be set, replaced or removed later, and the button follows it.
 */
#include "framework/widgets/cdialoghelp.h"

#include <QDialog>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include "framework/core/ihelpservice.h"

CDialogHelp::CDialogHelp(QDialog &dialog, QPushButton &button, std::string topic)
    : QObject(&dialog), m_button(button), m_strTopic(std::move(topic))
{
    // Disabled until SetService passes a service, as m_pService starts out null.
    m_button.setEnabled(false);
    connect(&m_button, &QPushButton::clicked, this, &CDialogHelp::Show);
    auto *key = new QShortcut(QKeySequence::HelpContents, &dialog);
    connect(key, &QShortcut::activated, this, &CDialogHelp::Show);
}

void CDialogHelp::SetService(IHelpService *service)
{
    m_pService = service;
    m_button.setEnabled(service != nullptr);
}

bool CDialogHelp::Show()
{
    return m_pService != nullptr && m_pService->ShowTopic(kProgramHelpFile, m_strTopic);
}
