#pragma once
// What a tutorial needs of the FPGA vendor catalogue (libs.lst): the entries of one
// vendor's FPGA library, and whether their directories exist. The program supplies the
// catalogue's reader; tests supply their own.

#include <optional>
#include <string>
#include <vector>

struct TutorialLibrary {
    std::string path;
    std::string alias;
    int type = 0; // the automation member's code (0 read-only)
};

struct FpgaLibraryGroup {
    std::vector<TutorialLibrary> entries;
    bool allExist = false; // every entry's directory is there
};

class IFpgaLibrarySource {
public:
    virtual ~IFpgaLibrarySource() = default;
    // One element for every vendor whose name equals vendor (letter case ignored), in
    // catalogue order: that vendor's FPGA library named group, or none when it has no
    // library of that name. Empty when no vendor has the name or the catalogue cannot be
    // read. The catalogue is read for the call and let go afterwards.
    virtual std::vector<std::optional<FpgaLibraryGroup>> FindGroups(const std::string &vendor,
                                                                     const std::string &group) = 0;
};
