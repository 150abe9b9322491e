#pragma once
// The platform's command line: "/" or "-" switches of one word, the first other argument names the
// file, and after "pt" the next three name the printer, its driver and its port. An absolute path
// such as "/home/li/notes" is a file name, not a switch. Arguments that begin with "--" are the long
// options of a run without a window and are left alone here; after "--" no argument is a switch.
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <vector>

class CCommandLineInfo : public CObject {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1,
    };

    // One argument without its switch character; bFlag when it had one, bLast for the final one.
    virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);
    // The arguments after the program's name, in order.
    void ParseArguments(const std::vector<CString>& args);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    // The first switch the platform does not know, with its switch character; it changes nothing.
    CString m_strUnknownSwitch;
    // The first argument beyond the file (and, after "pt", its three names); it changes nothing.
    CString m_strExtraArgument;

private:
    void ParseParamFlag(const std::u16string& flag);
    void ParseParamNotFlag(const TCHAR* pszParam);
    void ParseLast(BOOL bLast);

    int m_nPrintToNames = 0; // how many of the printer, driver and port were given
};
