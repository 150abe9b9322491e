#include "platform/core/CCommandLineInfo.h"

#include <algorithm>
#include <string_view>

namespace {

bool SameWord(std::u16string_view a, std::u16string_view b)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    return std::ranges::equal(a, b, [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// "/" also begins every absolute path here, so it makes a switch only of the platform's own
// switch words; "-" makes a switch of any word.
bool IsSwitch(std::u16string_view arg)
{
    static constexpr std::u16string_view kSwitchWords[] = {
        u"p", u"pt", u"dde", u"Register", u"Regserver", u"Unregister", u"Unregserver", u"Embedding", u"Automation",
    };
    if (arg.starts_with(u'-'))
        return true;
    return arg.starts_with(u'/')
        && std::ranges::any_of(kSwitchWords, [&](std::u16string_view word) { return SameWord(arg.substr(1), word); });
}

} // namespace

void CCommandLineInfo::ParseArguments(const std::vector<CString>& args)
{
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i].str();
        const BOOL bLast = i + 1 == args.size();
        if (!optionsEnded && arg.starts_with(u"--")) {
            optionsEnded = arg == u"--";
            ParseLast(bLast);
            continue;
        }
        const BOOL bFlag = !optionsEnded && IsSwitch(arg);
        ParseParam(arg.c_str() + (bFlag ? 1 : 0), bFlag, bLast);
    }
}

void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const std::u16string& flag)
{
    if (SameWord(flag, u"pt"))
        m_nShellCommand = FilePrintTo;
    else if (SameWord(flag, u"p"))
        m_nShellCommand = FilePrint;
    else if (SameWord(flag, u"Register") || SameWord(flag, u"Regserver"))
        m_nShellCommand = AppRegister;
    else if (SameWord(flag, u"Unregister") || SameWord(flag, u"Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (SameWord(flag, u"dde"))
        m_nShellCommand = FileDDE;
    else if (SameWord(flag, u"Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (SameWord(flag, u"Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
