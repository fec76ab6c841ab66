#pragma once
// The flat list of the library search-order dialog: a working copy of the project's
// libraries, one row per library (Primary entries get none), each row holding a CLibInfo
// the list owns. The dialog edits the rows while it records library operations; the
// document is never touched here.
//
// Because Primary entries have no row, a row's index and its entry's index in the document
// differ when a Primary entry stands before it. The list keeps where the Primary entries
// stand among the rows, as the document will hold them once the recorded operations have
// run, so that DocumentIndex names the document's entry for a row at every moment.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/nodeitems.h"
#include "libedit/clibinfo.h"
#include "libedit/cnodectrl.h"
#include "project/librarytype.h"

class CQuondelDoc;
class ILibSelection;

class CLibList : public CNodeCtrl {
public:
    CLibList() = default;
    ~CLibList() override;

    // Prepares the control and lists the document's libraries in order, without the
    // Primary entries. Does nothing more without a control or a document.
    void Fill(ILibSelection *dialog, const CQuondelDoc *document);
    // Deletes every row and its record.
    void Clear();
    void SelectAt(int index);
    void AddRow(LibraryType type, const std::string &path, const std::string &alias);
    void ChangeRow(int index, LibraryType type, const std::string &path, const std::string &alias);
    void RemoveRow(int index);
    // Which way a row moves: towards the top of the list (searched earlier) or the bottom.
    enum class Direction { Up, Down };
    void MoveRow(int index, Direction direction);

    int GetRowCount() const;
    // The record of the row at index, or none.
    const CLibInfo *GetRowInfo(int index) const;
    // The document's index of the row's entry (-1 for no such row), and the row of a
    // document index (-1 for a Primary entry or an index outside the list).
    int DocumentIndex(int row) const;
    int RowOfDocumentIndex(int documentIndex) const;

    // "[tag] path (alias)", or "[tag] path" without an alias.
    static std::string RowText(LibraryType type, const std::string &path, const std::string &alias);
    // "r", "w", or "rm" for any other type.
    static const char *GetTypeTag(LibraryType type);

protected:
    int OnItemSelected() override;
    int OnItemActivated() override;

private:
    NodePicture GetTypePicture(LibraryType type) const;
    void InsertRow(int index, const std::string &text, CLibInfo *record);
    void ReportCurrentRow();
    // After an edit: no row current or selected, and the dialog told so.
    void ForgetSelection();
    CLibInfo *RecordAt(int index) const;
    void ForgetRecord(const CLibInfo *record);

    ILibSelection *m_pDialog = nullptr; // not owned
    bool m_bPicturesRegistered = false;
    NodePicture m_pictureReadonly = 0, m_pictureWriteable = 0, m_pictureMegafile = 0;
    std::vector<std::unique_ptr<CLibInfo>> m_records;
    // The document's list as it will be: true for a Primary entry, false for a row.
    std::vector<bool> m_slots;
};
