#include "libedit/fpgastatements.h"

#include <cstdlib>

#include <kvlib/kvpath.h>
#include <kvlib/kvtdir.h>

#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "libedit/fpgatokenreader.h"
#include "libedit/librarydirectory.h"
#include "libedit/resolvelibrarydir.h"
#include "project/cplotvanelibrary.h"

namespace {

// The state names what is expected next. For "#define V VAR name L dir (a)", "#define" takes V and
// VAR and leads to Name, "name" takes L and leads to Library, and dir takes "(a)" and stays in
// Library for further pairs.
enum class State { Vendor, Name, Library };

class CStatementReader {
public:
    CStatementReader(std::istream &in, const std::string &path, IUserPrompt &prompt, IFpgaStatementSink &sink)
        : m_tokens(in), m_path(path), m_prompt(prompt), m_sink(sink)
    {
    }

    // True when the file ends between statements, false once an error has been told.
    bool Run()
    {
        std::string token;
        for (;;) {
            const FpgaRead read = m_tokens.Next(token);
            if (read == FpgaRead::End)
                return true;
            if (read != FpgaRead::Token)
                return Stop(read);
            if (!Statement(token))
                return false;
        }
    }

private:
    bool Statement(const std::string &token)
    {
        // After a library's first statement "#define" and "name" begin statements again;
        // in Name, anything but "name" is an error.
        if (m_state == State::Library && IsFpgaKeyword(token, "#define"))
            m_state = State::Vendor;
        else if (m_state == State::Library && IsFpgaKeyword(token, "name"))
            m_state = State::Name;
        switch (m_state) {
        case State::Vendor:
            return !IsFpgaKeyword(token, "#define") || Vendor();
        case State::Name:
            if (!IsFpgaKeyword(token, "name")) {
                m_prompt.Show(UserMessage(kFpgaExpectingNameMessage, {m_path, token}), PromptIcon::Error);
                return false;
            }
            return Library();
        case State::Library:
            return Directory(token);
        }
        return false;
    }

    // The rest of a statement; the end of the file here cuts the statement off.
    bool Operand(std::string &token)
    {
        const FpgaRead read = m_tokens.Next(token);
        if (read == FpgaRead::Token)
            return true;
        // Between statements the end of the file is normal; inside one it becomes CutOff, so that
        // Stop reports it.
        return Stop(read == FpgaRead::End ? FpgaRead::CutOff : read);
    }

    bool Vendor()
    {
        std::string name, variable;
        if (!Operand(name) || !Operand(variable))
            return false;
        const char *value = std::getenv(variable.c_str());
        // An unset variable becomes "", the same as an empty one. The value is copied and serves
        // all directories up to the next vendor.
        m_strValue = value ? value : "";
        m_sink.OnVendor(name, variable, m_strValue);
        m_state = State::Name;
        return true;
    }

    bool Library()
    {
        std::string name;
        if (!Operand(name))
            return false;
        m_sink.OnLibrary(name);
        m_state = State::Library;
        return true;
    }

    bool Directory(const std::string &directory)
    {
        std::string alias;
        if (!Operand(alias))
            return false;
        // The alias has been read by now, which keeps the tokens in step; without a value there is
        // no base for the directory, so no entry is reported.
        if (m_strValue.empty())
            return true;
        const std::string path = ResolveLibraryDir(m_strValue, directory);
        const CPlotvaneLibrary entry(nullptr, IsMegafileDir(path) ? LibMegafile : LibReadonly, path,
                                     WithoutEnclosingParentheses(alias));
        m_sink.OnEntry(entry);
        return true;
    }

    bool Stop(FpgaRead read)
    {
        m_prompt.Show(FpgaStopMessage(read, m_path), PromptIcon::Error);
        return false;
    }

    CFpgaTokenReader m_tokens;
    // Held by reference, so the caller's path must outlive the reader.
    const std::string &m_path;
    IUserPrompt &m_prompt;
    IFpgaStatementSink &m_sink;
    State m_state = State::Vendor;
    std::string m_strValue;
};

} // namespace

bool FindLibsLst(IUserPrompt &prompt, std::string &path)
{
    char found[kvPathBufSize];
    if (kvTdirFindFile(kLibsLstName, found) != kvOk) {
        prompt.Show(kLibsLstNotFoundMessage, PromptIcon::Error);
        return false;
    }
    path = found;
    return true;
}

bool ReadFpgaStatements(std::istream &in, const std::string &path, IUserPrompt &prompt, IFpgaStatementSink &sink)
{
    return CStatementReader(in, path, prompt, sink).Run();
}

std::string WithoutEnclosingParentheses(const std::string &alias)
{
    // "(mylib)" gives "mylib" and "()" gives "". The size test keeps a lone "(" or an empty alias
    // as it is, and front() and back() are not called on an empty string.
    if (alias.size() >= 2 && alias.front() == '(' && alias.back() == ')')
        return alias.substr(1, alias.size() - 2);
    return alias;
}
