#pragma once
// The program's directory chooser: the Select Directory dialog behind the framework's
// chooser service, so that every Browse button walks directories the same way.

#include <QPointer>
#include <QWidget>

#include "framework/core/idirectorychooser.h"
#include "libedit/cselectdirdlg.h"

class CSelectDirChooser : public IDirectoryChooser {
public:
    // KeepChosen: the chosen directory stays the process's working directory (the primary
    // directory's Browse); every other chooser puts the working directory back.
    explicit CSelectDirChooser(WorkingDirectory afterwards, QWidget *parent = nullptr)
        : m_afterwards(afterwards), m_parent(parent)
    {
    }
    void SetParent(QWidget *parent) { m_parent = parent; }

    // What the Directory field held at OK, unchanged; nothing after Cancel. An empty start
    // starts in the working directory.
    std::optional<std::string> ChooseDirectory(const MessageId &title, const std::string &start) override;

private:
    WorkingDirectory m_afterwards;
    QPointer<QWidget> m_parent;
};
