#pragma once
// The program's directory chooser: the Select Directory dialog behind the framework's
// chooser service, so that every Browse button walks directories the same way.

#include <QPointer>
#include <QWidget>

#include "framework/core/idirectorychooser.h"

class CSelectDirChooser : public IDirectoryChooser {
public:
    // keepDirectory: the chosen directory stays the process's working directory (the
    // primary directory's Browse); every other chooser puts the working directory back.
    explicit CSelectDirChooser(bool keepDirectory, QWidget *parent = nullptr)
        : m_bKeepDirectory(keepDirectory), m_parent(parent)
    {
    }
    void SetParent(QWidget *parent) { m_parent = parent; }

    // What the Directory field held at OK, unchanged; nothing after Cancel. An empty start
    // starts in the working directory.
    std::optional<std::string> ChooseDirectory(const std::string &title, const std::string &start) override;

private:
    bool m_bKeepDirectory;
    QPointer<QWidget> m_parent;
};
