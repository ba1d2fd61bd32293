#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QRadioButton;
class QSpinBox;

// "Semente dos Pesos": whether new random weights come from a seed drawn for each of them
// ("Aleatória") or from a fixed whole number, with the seed of the last weights drawn.
class DialogoSemente : public QDialog {
    Q_OBJECT

  public:
    // Shows `fixa` as chosen (none: "Aleatória") and `ultima` as the last seed.
    DialogoSemente(QWidget* pai, std::optional<uint32_t> fixa, std::optional<uint32_t> ultima);

    // The fixed seed chosen, or none for "Aleatória".
    std::optional<uint32_t> SementeEscolhida() const;

    // The least width at which a title bar shows `titulo` whole, in a font like `fonte` (a title
    // bar's is often bold and larger, hence the margin) beside the window manager's buttons.
    static int LarguraParaOTitulo(const QString& titulo, const QFont& fonte);

  private:
    QRadioButton* Aleatoria;  // "Aleatória"
    QRadioButton* Fixa;       // "Fixa:", with the number beside it
    QSpinBox* Numero;         // the fixed seed, 0 to 2^31 - 1
};
