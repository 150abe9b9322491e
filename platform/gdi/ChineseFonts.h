#pragma once
// The program's texts are Simplified Chinese whatever the user's locale, and are drawn so: left to
// the user's language, which fontconfig reads from the environment (FC_LANG, LC_ALL, LC_CTYPE,
// LANG), the choice of fonts would set their Chinese in Japanese, Traditional or Hong Kong forms,
// or the whole text in a Chinese font's letters.
#include <QFont>

// The font with each of its families replaced by the first font fontconfig offers for it that is
// no Chinese font, for the letters and digits, then the font it gives Simplified Chinese of the
// same kind (sans-serif, serif, ...) for the Chinese: the same fonts in every locale.
QFont InSimplifiedChinese(const QFont& font);
