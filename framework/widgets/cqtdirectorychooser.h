#pragma once
// The directory chooser of the running program: Qt's directory dialog.

#include <QPointer>
#include <QWidget>

#include "framework/core/idirectorychooser.h"

class CQtDirectoryChooser : public IDirectoryChooser {
public:
    explicit CQtDirectoryChooser(QWidget *parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget *parent) { m_parent = parent; }

    std::optional<std::string> ChooseDirectory(const std::string &title, const std::string &start) override;

private:
    QPointer<QWidget> m_parent;
};
