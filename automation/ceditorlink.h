#pragma once
// The link to a running schematic editor: IEditorLink over the editor's automation client.
// The first automation error of any call drops the link: the client is let go, every later
// call answers std::nullopt (or false) without reaching the editor, and Dropped is emitted
// once. Its receiver is called directly, inside the call that failed, and must not destroy
// the link there (the caller may still hold it, as CQuondelDoc::PushToEditor does between
// its calls); the owner forgets it there (its host's EditorLink() answers none from then on)
// and destroys it later.
//
// Type codes pass through unchanged: IEditorLink speaks the editor's codes (0 primary,
// 1 writeable, 2 read-only, 3 megafile); TypeFromEditor() of project/ieditorlink.h turns
// one into the document's.

#include <memory>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QObject>

#include "project/ieditorlink.h"

class CPlotvaneEditor;

class CEditorLink : public QObject, public IEditorLink {
    Q_OBJECT

public:
    explicit CEditorLink(std::unique_ptr<CPlotvaneEditor> editor, QObject *parent = nullptr);
    ~CEditorLink() override;

    // A link to the editor when its name is registered and has an owner now; none
    // otherwise. The editor is never started.
    static std::unique_ptr<CEditorLink> ConnectToRunningEditor(QDBusConnection connection, int timeoutMs);

    // False once the link has dropped.
    bool IsLinked() const { return m_pEditor != nullptr; }

    // IEditorLink
    bool IsEditorAlive() override;
    bool EditorHasOpenWindows() override;
    std::optional<bool> CanRemoveLibrary(int position) override;
    // A path or alias that cannot be sent (not UTF-8) is refused (false); the link stays.
    std::optional<bool> AddLibrary(const std::string &path, const std::string &alias, int editorType,
                                   int position) override;
    std::optional<bool> RemoveLibrary(int position) override;
    std::optional<bool> NewProject() override;
    // A path that cannot be sent is not sent; the link stays.
    void SetProjectPath(const std::string &path) override;
    std::optional<std::vector<EditorLibrary>> SearchList() override;

    // What taking the editor's project over needs beyond the interface.
    std::optional<std::string> GetProjectPath();
    std::optional<std::string> GetPrimaryDirectory();

signals:
    // The link has dropped (once, inside the call that failed; see above).
    void Dropped();
    // The editor's own Waiting, passed on: true while a call to the editor runs.
    void Waiting(bool waiting);

private:
    // Passes a result through; after an automation error drops the link first.
    template <class T>
    std::optional<T> Checked(std::optional<T> result);
    void Drop();

    std::unique_ptr<CPlotvaneEditor> m_pEditor;
};
