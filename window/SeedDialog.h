#pragma once
// Tasks › 设置种子: every demonstration reads the clock (the default), or uses one number the user
// types, from 0 to 18446744073709551615 as `--seed` takes it.
#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

class SeedDialog : public QDialog {
public:
    // seed: the number chosen so far; none for the clock.
    SeedDialog(std::optional<std::uint64_t> seed, QWidget* pParent);

    // The choice, once the dialog is accepted: a number, or none for the clock.
    std::optional<std::uint64_t> Seed() const { return m_seed; }

    void accept() override;

private:
    QRadioButton* m_clock;
    QRadioButton* m_number;
    QLineEdit* m_text;
    QLabel* m_problem;
    std::optional<std::uint64_t> m_seed;
};
