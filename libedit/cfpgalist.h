#pragma once
// The tree of the FPGA Libraries dialog: the vendors of libs.lst at the top, each with its
// FPGA libraries below it. A library row holds its directories as CLibInfo records (the
// alias as written, parentheses and all, type Megafile) in a collection the list owns. The
// libraries of a vendor whose variable is unset are shown unavailable and cannot be chosen.
//
// libs.lst is read line by line here: a line's first word is its keyword and the values
// of a statement are the next words of the same line. A missing "name" is reported and its
// line skipped; a line or file past its limits, or bytes that are not text, end the
// reading after the message.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/nodeitems.h"
#include "libedit/clibinfo.h"
#include "libedit/cnodectrl.h"

class IUserPrompt;
class QDialog;

using CLibInfoList = std::vector<CLibInfo>;

class CFPGAList : public CNodeCtrl {
public:
    explicit CFPGAList(IUserPrompt &prompt) : m_prompt(prompt) {}
    ~CFPGAList() override;

    // Remembers the dialog a double-click asks to close (its accept()), prepares the
    // control and fills it from the file at path. False when the control could not be
    // prepared or the file could not be opened (after its message); a reading that stops
    // at an error (after its message) keeps what was read before and is true.
    bool Load(QDialog *dialog, const std::string &path);
    // The picture of a vendor's row, by its name (letter case ignored).
    NodePicture GetVendorPicture(const std::string &name) const;
    // Deletes every library row's collection (and the rows, which would point at them).
    void FreeCollections();

    // Hands the chosen collection to the caller; none when nothing is chosen.
    std::unique_ptr<CLibInfoList> TakeChosen();

protected:
    int OnItemSelected() override;
    int OnItemActivated() override;

private:
    enum class State { Vendor, Name, Library };
    struct Reading;
    void RegisterPictures();
    void Read(std::istream &in, const std::string &path);
    NodeItem AddRow(NodeItem parent, const std::string &text, NodePicture picture, void *data);

    IUserPrompt &m_prompt;
    QDialog *m_pDialog = nullptr; // not owned
    bool m_bPicturesRegistered = false;
    // Tags 0 to 5: generic chip, Xilinx, Actel, Altera, books, Lucent.
    NodePicture m_pictures[6] = {};
    CLibInfoList *m_pChosen = nullptr;
    std::vector<std::unique_ptr<CLibInfoList>> m_collections;
};
