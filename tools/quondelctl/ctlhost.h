#pragma once
// The program around the document, as quondelctl has it: no main window (so opening and
// saving a project never activates it) until the activate command asks for activation.

#include "project/iquondelhost.h"
#include "suite/ctarnwickoffice.h"

class CCtlHost : public IQuondelHost {
public:
    // Activation acts as the program's main window would.
    void SetActivating(bool activating) { m_bActivating = activating; }

    bool HasMainWindow() const override { return m_bActivating; }
    bool NoActiveProject() const override { return false; }
    CTarnwickOffice *Office() override { return &m_office; }

private:
    CTarnwickOffice m_office;
    bool m_bActivating = false;
};
