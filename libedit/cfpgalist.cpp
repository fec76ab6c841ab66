/*
 * Reads a vendor list into a two-level tree and tracks which library the user has picked. Load
 * prepares the control, registers the pictures and runs Read, a state machine fed line by line
 * that adds the vendor and library rows and collects the libraries' directories. Library rows
 * carry raw pointers to records that m_collections owns, so rows and records have to go together.
 * Selecting a row sets or clears m_pChosen, and TakeChosen moves that collection out to the
 * caller.
 */
#include "libedit/cfpgalist.h"

#include <cstdlib>
#include <fstream>

#include <QDialog>

#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/fpgatokenreader.h"
#include "libedit/fpgavendorrow.h"
#include "framework/widgets/programpictures.h"
#include "libedit/resolvelibrarydir.h"

namespace {

// The longest vendor, variable and library name, and alias, the dialog takes from a line.
constexpr size_t kMaxName = 126;
constexpr size_t kMaxAlias = 254;

// The position is the picture's tag and its index in m_pictures, so the order must agree with
// kBooksTag: entry 4 is the library picture.
constexpr int kPictureBitmaps[6] = {kBitmapFpgaChip,  kBitmapFpgaXilinx,  kBitmapFpgaActel,
                                    kBitmapFpgaAltera, kBitmapFpgaLibrary, kBitmapFpgaLucent};
constexpr int kBooksTag = 4;

// A word the line lacks gives an empty string, so a short line is no error here; a longer word is
// cut silently, a 130-character name to 126.
std::string Word(const std::vector<std::string> &words, size_t index, size_t limit)
{
    return index < words.size() ? words[index].substr(0, limit) : std::string();
}

} // namespace

// Where the reading is: the state, the current vendor's row and roots, the current library.
struct CFPGAList::Reading {
    State state = State::Vendor;
    NodeItem vendorRow = 0;
    bool defined = false;
    std::string roots;
    // Set before the state becomes Library, so that state uses it without a null check.
    CLibInfoList *library = nullptr;
};

CFPGAList::~CFPGAList()
{
    FreeCollections();
}

void CFPGAList::RegisterPictures()
{
    if (m_bPicturesRegistered)
        return;
    CTreeComponent *component = Component();
    component->SetPictureSize(0, 22, 22);
    component->SetPictureSize(1, 22, 22);
    component->AddExpandPicture(kBitmapPlus, kBitmapMinus);
    for (int tag = 0; tag < 6; ++tag)
        m_pictures[tag] = component->AddPicture(tag, kPictureBitmaps[tag]);
    m_bPicturesRegistered = true;
}

NodePicture CFPGAList::GetVendorPicture(const std::string &name) const
{
    const int bitmap = FpgaVendorBitmap(name);
    for (int tag = 0; tag < 6; ++tag)
        if (kPictureBitmaps[tag] == bitmap)
            return m_pictures[tag];
    return m_pictures[0];
}

NodeItem CFPGAList::AddRow(NodeItem parent, const std::string &text, NodePicture picture, void *data)
{
    CTreeComponent *component = Component();
    NodeItemList *list = component->CreateItemList(1);
    component->SetListItemText(list, 0, text);
    component->SetListItemPicture(list, 0, picture);
    component->SetListItemData(list, 0, data);
    component->InsertItems(parent, 1, list);
    // The list gives access to the inserted row, so this stands after InsertItems and before
    // FreeItemList.
    const NodeItem item = component->GetListItem(list, 0);
    component->FreeItemList(list);
    return item;
}

bool CFPGAList::Load(QDialog *dialog, const std::string &path)
{
    m_pDialog = dialog;
    if (!Initialize())
        return false;
    RegisterPictures();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_prompt.Show(UserMessage(kFpgaUnreadableMessage, {path}), PromptIcon::Error);
        return false;
    }
    Read(in, path);
    Component()->expandAll();
    return true;
}

void CFPGAList::Read(std::istream &in, const std::string &path)
{
    CFpgaLineReader lines(in);
    Reading reading;
    std::vector<std::string> words;
    FpgaRead read;
    while ((read = lines.Next(words)) == FpgaRead::Token) {
        const std::string &keyword = words[0];
        // A library has no end mark: the next "#define" or "name" ends it. Only the state changes
        // here, and the same line then goes through the switch, so "name B" after A's directories
        // moves from Library to Name and opens B at once.
        if (reading.state == State::Library && IsFpgaKeyword(keyword, "#define"))
            reading.state = State::Vendor;
        else if (reading.state == State::Library && IsFpgaKeyword(keyword, "name"))
            reading.state = State::Name;

        switch (reading.state) {
        case State::Vendor: {
            if (!IsFpgaKeyword(keyword, "#define"))
                break; // free text before the first vendor
            const std::string name = Word(words, 1, kMaxName), variable = Word(words, 2, kMaxName);
            const char *value = variable.empty() ? nullptr : std::getenv(variable.c_str());
            // A variable set to an empty value counts as unset.
            reading.defined = value != nullptr && *value != '\0';
            reading.roots = reading.defined ? value : "";
            reading.vendorRow =
                AddRow(0, FpgaVendorRowText(name, variable, reading.roots), GetVendorPicture(name), nullptr);
            reading.state = State::Name;
            break;
        }
        case State::Name: {
            if (!IsFpgaKeyword(keyword, "name")) {
                m_prompt.Show(UserMessage(kFpgaExpectingNameMessage, {path, keyword}), PromptIcon::Error);
                break; // the line is skipped
            }
            auto collection = std::make_unique<CLibInfoList>();
            reading.library = collection.get();
            // The row keeps the bare pointer. It stays valid while m_collections grows, since that
            // moves the unique_ptrs and not the lists they own.
            const NodeItem row = AddRow(reading.vendorRow, Word(words, 1, kMaxName), m_pictures[kBooksTag],
                                        collection.get());
            m_collections.push_back(std::move(collection));
            if (!reading.defined)
                Component()->SetItemUnavailable(row, true);
            reading.state = State::Library;
            break;
        }
        case State::Library:
            // The first word is the directory here, not a keyword, and is resolved against the
            // vendor's roots; the second is the alias, empty if absent.
            reading.library->push_back(
                CLibInfo{ResolveLibraryDir(reading.roots, words[0]), Word(words, 1, kMaxAlias), LibMegafile});
            break;
        }
    }
    if (read != FpgaRead::End)
        m_prompt.Show(FpgaStopMessage(read, path), PromptIcon::Error);
}

void CFPGAList::FreeCollections()
{
    if (CTreeComponent *component = Component())
        component->DeleteAllItems();
    m_pChosen = nullptr;
    m_collections.clear();
}

std::unique_ptr<CLibInfoList> CFPGAList::TakeChosen()
{
    for (auto owned = m_collections.begin(); owned != m_collections.end(); ++owned) {
        // A null m_pChosen matches no stored collection, so the loop then runs out and nothing is
        // handed over.
        if (owned->get() != m_pChosen)
            continue;
        std::unique_ptr<CLibInfoList> chosen = std::move(*owned);
        m_collections.erase(owned);
        // The dialog closes now; no row may point at records that the caller owns.
        if (CTreeComponent *component = Component())
            component->DeleteAllItems();
        m_pChosen = nullptr;
        return chosen;
    }
    return nullptr;
}

int CFPGAList::OnItemSelected()
{
    m_pChosen = nullptr;
    const NodeItem item = GetCurrentItem();
    if (!item)
        return 0;
    CTreeComponent *component = Component();
    auto *collection = static_cast<CLibInfoList *>(component->GetItemData(item));
    // Vendor rows carry no data, so they and unavailable libraries are deselected and leave
    // nothing chosen.
    if (collection && !component->IsItemUnavailable(item))
        m_pChosen = collection;
    else
        component->SetItemSelected(item, false);
    return 0;
}

int CFPGAList::OnItemActivated()
{
    // The activated row becomes the choice first, because the dialog's accept() collects it
    // through TakeChosen.
    OnItemSelected();
    if (m_pDialog)
        m_pDialog->accept();
    return 0;
}
