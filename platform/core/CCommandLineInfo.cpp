/*
 * Sorts a program's arguments into a shell command, a file name, printer names and flags.
 * ParseArguments decides for each argument whether it is a switch, and ParseParam passes it on to
 * ParseParamFlag or ParseParamNotFlag. These only record what they meet, so the result is settled
 * in ParseLast, once the last argument has been seen. Order matters, since a plain argument's
 * place depends on the switches and names before it.
 */
#include "platform/core/CCommandLineInfo.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

// Folds only A to Z; other letters must match exactly.
bool SameWord(std::u16string_view a, std::u16string_view b)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    return std::ranges::equal(a, b, [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

enum class SwitchMeaning { Print, PrintTo, Register, Unregister, Dde, Embedding, Automation };

struct SwitchWord {
    std::u16string_view word;
    SwitchMeaning meaning;
};

// The platform's switch words, in any case.
constexpr SwitchWord kSwitchWords[] = {
    { u"p", SwitchMeaning::Print },
    { u"pt", SwitchMeaning::PrintTo },
    { u"Register", SwitchMeaning::Register },
    { u"Regserver", SwitchMeaning::Register },
    { u"Unregister", SwitchMeaning::Unregister },
    { u"Unregserver", SwitchMeaning::Unregister },
    { u"dde", SwitchMeaning::Dde },
    { u"Embedding", SwitchMeaning::Embedding },
    { u"Automation", SwitchMeaning::Automation },
};

// Compares whole words, so "pt" is never taken for "p" with something after it.
std::optional<SwitchMeaning> MeaningOf(std::u16string_view word)
{
    const auto found
        = std::ranges::find_if(kSwitchWords, [&](const SwitchWord& known) { return SameWord(word, known.word); });
    return found == std::ranges::end(kSwitchWords) ? std::nullopt : std::optional(found->meaning);
}

// "/" also begins every absolute path here, so it makes a switch only of the platform's own
// switch words; "-" makes a switch of any word.
bool IsSwitch(std::u16string_view arg)
{
    // So "/p" is a switch and "/home/a" a file name, while "-home" is a switch without a known
    // meaning.
    return arg.starts_with(u'-') || (arg.starts_with(u'/') && MeaningOf(arg.substr(1)));
}

} // namespace

void CCommandLineInfo::ParseArguments(const std::vector<CString>& args)
{
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i].str();
        const BOOL bLast = i + 1 == args.size();
        if (!optionsEnded && arg.starts_with(u"--")) {
            // Words beginning with "--" are passed over here; a bare "--" also makes plain
            // arguments of all that follow, even "-p".
            optionsEnded = arg == u"--";
            // The skipped word may be the last argument, and the command must still be settled:
            // "a.txt --x" has to end as FileOpen.
            ParseLast(bLast);
            continue;
        }
        const BOOL bFlag = !optionsEnded && IsSwitch(arg);
        // Keeps the first unknown switch only, with its leading character.
        if (bFlag && !MeaningOf(arg.substr(1)) && m_strUnknownSwitch.IsEmpty())
            m_strUnknownSwitch = arg;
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
    const std::optional<SwitchMeaning> meaning = MeaningOf(flag);
    if (!meaning)
        return; // a word the platform does not know is no switch of its own
    switch (*meaning) {
    case SwitchMeaning::Print: m_nShellCommand = FilePrint; break;
    case SwitchMeaning::PrintTo: m_nShellCommand = FilePrintTo; break;
    case SwitchMeaning::Register: m_nShellCommand = AppRegister; break;
    case SwitchMeaning::Unregister: m_nShellCommand = AppUnregister; break;
    case SwitchMeaning::Dde: m_nShellCommand = FileDDE; break;
    case SwitchMeaning::Embedding:
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
        break;
    case SwitchMeaning::Automation:
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
        break;
    }
}

// The first non-empty argument is the file; after a print-to switch the next three are printer,
// driver and port; of the rest, the first non-empty one is kept. The switch must come before the
// printer's name: in "a.txt lp /pt", "lp" has already become the extra argument.
void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_nPrintToNames < 3)
        // Counted, not tested for emptiness: an empty printer name stays the printer's name.
        *std::array { &m_strPrinterName, &m_strDriverName, &m_strPortName }[m_nPrintToNames++] = pszParam;
    else if (m_strExtraArgument.IsEmpty())
        m_strExtraArgument = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // Only the default command gives way to opening the file: "/p a.txt" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    // Worked out afresh from both flags, replacing whatever value was set before.
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
