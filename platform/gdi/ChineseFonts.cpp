#include "platform/gdi/ChineseFonts.h"

#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

namespace {

const char* KindOf(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif: return "serif";
    case QFont::TypeWriter: return "monospace";
    case QFont::Cursive: return "cursive";
    case QFont::Decorative: return "fantasy";
    default: return "sans-serif";
    }
}

// The fonts fontconfig offers for the family (its own first, where it is installed), then for its
// kind, best first. Its choice weighs the user's language too, whatever the pattern says.
FcFontSet* FontsFor(const QString& family, const char* kind, const char* language)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    if (!family.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kind));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    return fonts;
}

// The family of the first of the fonts that sets Chinese, or of the first that does not.
QString FirstFamily(const FcFontSet* fonts, bool chinese)
{
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcLangSet* languages = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetLangSet(fonts->fonts[i], FC_LANG, 0, &languages) != FcResultMatch
            || FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        const bool setsChinese = FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
        if (setsChinese == chinese)
            return QString::fromUtf8(reinterpret_cast<const char*>(family));
    }
    return {};
}

QString MatchedFamily(const QString& family, const char* kind, bool chinese)
{
    FcFontSet* fonts = FontsFor(family, kind, chinese ? "zh-cn" : "en");
    QString matched = FirstFamily(fonts, chinese);
    if (fonts)
        FcFontSetDestroy(fonts);
    return matched;
}

} // namespace

// Each family is asked of fontconfig once: a picture makes its fonts at every paint.
QFont InSimplifiedChinese(const QFont& font)
{
    static std::mutex guard;
    static std::map<std::pair<QStringList, QFont::StyleHint>, QStringList> known;
    const std::lock_guard lock(guard);
    auto [found, added] = known.try_emplace({ font.families(), font.styleHint() });
    QStringList& families = found->second;
    if (added) {
        const char* kind = KindOf(font.styleHint());
        for (const QString& family : font.families())
            families << MatchedFamily(family, kind, false);
        families << MatchedFamily({}, kind, true);
        families.removeAll(QString());
        families.removeDuplicates();
    }
    QFont chosen = font;
    if (!families.isEmpty())
        chosen.setFamilies(families);
    return chosen;
}
