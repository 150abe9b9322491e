/*
 * Lets the user choose between the clock and a typed seed, and closes with OK only on a usable
 * choice. The constructor shows the choice so far and ties the text field to the number button. OK
 * leads to accept(), which passes the text through SeedFromText and stores the result in m_seed
 * before closing. Cancel leaves m_seed as it was given.
 */
#include "window/SeedDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace {

// The number the user typed: decimal digits only (full-width digits read as theirs), blanks around
// them ignored, at most 18446744073709551615; none for anything else.
std::optional<std::uint64_t> SeedFromText(const QString& text)
{
    // Compatibility normalisation turns full-width １２ into 12 before the digits are checked.
    const std::string digits = text.normalized(QString::NormalizationForm_KC).trimmed().toStdString();
    // The empty test is needed because all_of is true for no characters. Signs and inner blanks
    // fail here, so -5 and 1 000 give none, while 007 passes and gives 7.
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t seed = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, seed);
    // 18446744073709551616, one above the largest value, is all digits but overflows, and
    // from_chars reports that as an error.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return seed;
}

} // namespace

SeedDialog::SeedDialog(std::optional<std::uint64_t> seed, QWidget* pParent) :
    QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
    m_clock(new QRadioButton(QStringLiteral(u"每次读取时钟(&C)"))),
    m_number(new QRadioButton(QStringLiteral(u"使用这个种子(&N)"))),
    m_text(new QLineEdit),
    m_problem(new QLabel),
    m_seed(seed)
{
    setWindowTitle(QStringLiteral(u"设置种子"));
    m_text->setAccessibleName(QStringLiteral(u"种子"));
    m_clock->setObjectName(QStringLiteral("clock"));
    m_number->setObjectName(QStringLiteral("number"));
    m_text->setObjectName(QStringLiteral("seed"));
    m_problem->setObjectName(QStringLiteral("problem"));

    (seed ? m_number : m_clock)->setChecked(true);
    if (seed)
        m_text->setText(QString::number(*seed));
    // Set by hand, because the button was checked before the toggled signal is connected below.
    m_text->setEnabled(seed.has_value());
    // Room for the longest seed, 20 digits, and half as much again.
    m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615")) * 3 / 2);
    // The signal also comes when the button is switched off, so choosing the clock disables the
    // field but keeps its text.
    connect(m_number, &QRadioButton::toggled, m_text, [this](bool on) {
        m_text->setEnabled(on);
        if (on)
            m_text->setFocus();
    });
    auto* hint = new QLabel(QStringLiteral(u"0 至 18446744073709551615，同命令行的 --seed。"));
    hint->setWordWrap(true);
    m_problem->setWordWrap(true);
    m_problem->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // In the program's language like the rest of the dialog, not the platform's.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral(u"确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral(u"取消"));
    // accept is virtual, so OK reaches SeedDialog::accept and its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at its size hint, so it grows when the hidden problem label appears. The
    // layout also gives the widgets added below to the dialog, which deletes them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_clock);
    layout->addWidget(m_number);
    layout->addWidget(m_text);
    layout->addWidget(hint);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
}

// A number that is not one leaves the dialog open, the text selected and the reason beside it.
void SeedDialog::accept()
{
    // With the clock chosen the text is not read, so a bad number left there does not hold the
    // dialog open.
    if (m_clock->isChecked()) {
        m_seed.reset();
        QDialog::accept();
        return;
    }
    // Tests whether there is a number, not its value, so a seed of 0 is accepted.
    if (const std::optional<std::uint64_t> seed = SeedFromText(m_text->text())) {
        m_seed = seed;
        QDialog::accept();
        return;
    }
    m_problem->setText(QStringLiteral(u"种子须是 0 至 18446744073709551615 之间的整数。"));
    m_problem->show();
    // Gives assistive tools the reason along with the field that receives the focus.
    m_text->setAccessibleDescription(m_problem->text());
    m_text->selectAll();
    m_text->setFocus();
}
