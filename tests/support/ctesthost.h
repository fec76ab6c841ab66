#pragma once
// The project document's host for tests: every answer is a field the test sets.

#include "project/iquondelhost.h"

class CTestHost : public IQuondelHost {
public:
    bool HasMainWindow() const override { return m_bMainWindow; }
    bool NoActiveProject() const override { return m_bNoActiveProject; }
    CTarnwickOffice *Office() override { return m_pOffice; }
    IEditorLink *EditorLink() override { return m_pEditor; }
    // An editor that runs but is not linked yet becomes linked here.
    bool ConnectEditor() override
    {
        ++m_nConnects;
        if (m_pEditor == nullptr)
            m_pEditor = m_pRunningEditor;
        return m_pEditor != nullptr;
    }

    bool m_bMainWindow = false;
    bool m_bNoActiveProject = false;
    CTarnwickOffice *m_pOffice = nullptr;
    IEditorLink *m_pEditor = nullptr;
    IEditorLink *m_pRunningEditor = nullptr;
    int m_nConnects = 0;
};
