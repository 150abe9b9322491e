// Writes the ranges of characters that Qt does not count as printable on one line, for the
// quoting of the runs that load no Qt (platform/core/TerminalName.cpp): one "{ first, last }," a line.
#include <QChar>

#include <cstdio>

namespace {

bool BreaksTheLine(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return !QChar::isPrint(c) || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    constexpr char32_t kLast = 0x10FFFF;
    for (char32_t c = 0; c <= kLast; ++c) {
        if (!BreaksTheLine(c))
            continue;
        const char32_t first = c;
        while (c < kLast && BreaksTheLine(c + 1))
            ++c;
        std::fprintf(out, "{ 0x%X, 0x%X },\n", static_cast<unsigned>(first), static_cast<unsigned>(c));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
