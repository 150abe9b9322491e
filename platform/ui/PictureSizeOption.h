#pragma once
// The print dialog's options tab for the picture's size on the page: its own pixels at the paper's
// corner (the default), or fitted to the printable area. It opens on the session's choice.
#include <QWidget>

class QRadioButton;

class PictureSizeOption : public QWidget {
public:
    PictureSizeOption();

    bool FitToPage() const;

private:
    QRadioButton* m_actual;
    QRadioButton* m_fit;
};
