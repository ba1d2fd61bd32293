#pragma once

#include <QDialog>
#include <cstdint>

class QSpinBox;

// "Ruído no Treinamento": how many of the 20 cells every presentation of a pattern shows flipped
// in the coming runs, 0 for none.
class DialogoRuido : public QDialog {
    Q_OBJECT

  public:
    // Shows `celulas` as chosen.
    DialogoRuido(QWidget* pai, int32_t celulas);

    // The cells chosen, 0 to 20.
    int32_t CelulasEscolhidas() const;

  private:
    QSpinBox* Celulas;  // cells flipped per presentation; 0 shows "desligado"
};
