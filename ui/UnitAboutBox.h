#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the product's name, version, credits and contact. Shown without being modal;
// OK and the title bar's close button hide it, and it can be shown again.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* pai);

    // Shows the box centred on the screen, or brings it forward when it is already visible.
    void Mostra();

    QPushButton* OKButton;  // "OK", the default button
};
