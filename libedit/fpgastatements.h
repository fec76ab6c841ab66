#pragma once
// The statements of libs.lst read as one stream of tokens, as the wizard's FPGA tree and
// the FPGA catalogue read it (the FPGA Libraries dialog reads it line by line instead).
// Both stop at the first error, after the message.

#include <istream>
#include <string>

class CPlotvaneLibrary;
class IUserPrompt;

class IFpgaStatementSink {
public:
    virtual ~IFpgaStatementSink() = default;
    // value: the variable's value at this moment, "" when unset; defined when not empty.
    virtual void OnVendor(const std::string &name, const std::string &variable, const std::string &value) = 0;
    virtual void OnLibrary(const std::string &name) = 0;
    // Only for a defined vendor: the directory resolved under its roots, the alias without
    // enclosing parentheses, Megafile when the directory is a megafile library, else
    // Readonly.
    virtual void OnEntry(const CPlotvaneLibrary &entry) = 0;
};

// Looks libs.lst up along the suite's search path; false after the message when it is not
// there.
bool FindLibsLst(IUserPrompt &prompt, std::string &path);

// Reads every statement of in (the file at path, named in messages) with a fresh token
// reader. False when the reading stopped at an error, which has been reported.
bool ReadFpgaStatements(std::istream &in, const std::string &path, IUserPrompt &prompt, IFpgaStatementSink &sink);

// "(prims)" gives "prims"; any other text is given back as it is.
std::string WithoutEnclosingParentheses(const std::string &alias);
