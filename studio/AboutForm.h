#pragma once

#include <QDialog>

class QLabel;

namespace quenvaris::studio {

// The about box: product name, version, credits and web links; Escape or Close ends it.
class TYORAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TYORAboutForm(QWidget *parent = nullptr);

    QLabel *lblVersion;
};

} // namespace quenvaris::studio
