#pragma once

#include <QDialog>

#include "ui/Dialogos.h"

class QLabel;
class QSpinBox;

// "Gerar Variantes": the cells flipped, the variants of each stored pattern and the seed they are
// drawn from, for the test set.
class DialogoVariantes : public QDialog {
    Q_OBJECT

  public:
    // Shows `proposta` as chosen.
    DialogoVariantes(QWidget* pai, const PedidoVariantes& proposta);

    PedidoVariantes PedidoEscolhido() const;

  private:
    // Says how many variants with the cells chosen exist, and that all of them are taken when the
    // count asked reaches it.
    void MostraTotal();

    QSpinBox* Celulas;    // K, 0 to 20
    QSpinBox* PorPadrao;  // M, 1 or more
    QSpinBox* Semente;    // the seed, as lumivarta-lote --semente takes it
    QLabel* Total;        // C(20, K) and what M takes of it
};
