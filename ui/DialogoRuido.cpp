/*
 * Asks how many cells to flip during training. The dialog only holds the number: it is filled from
 * the caller's value, and the caller reads it back through CelulasEscolhidas.
 */
#include "ui/DialogoRuido.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "tipos/TiposRede.h"
#include "ui/DialogoSemente.h"

DialogoRuido::DialogoRuido(QWidget* pai, int32_t celulas) : QDialog(pai) {
    setObjectName(QStringLiteral("DialogoRuido"));
    setWindowTitle(QStringLiteral("Ruído no Treinamento"));
    Celulas = new QSpinBox(this);
    Celulas->setObjectName(QStringLiteral("CelulasRuido"));
    // The range comes before the value, since setValue clamps to the range in force.
    Celulas->setRange(0, NosEntrada);
    // The special text replaces the number at the minimum, 0; value() still returns 0.
    Celulas->setSpecialValueText(QStringLiteral("0 (desligado)"));
    Celulas->setValue(celulas);
    auto* explica = new QLabel(
        QStringLiteral("Em cada apresentação de um padrão, as células trocadas são sorteadas de "
                       "uma fonte própria, semeada pela semente dos pesos: a mesma semente repete "
                       "o treino. O arquivo \".Treino\" não guarda o ruído."),
        this);
    explica->setWordWrap(true);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* disposicao = new QFormLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("&Células trocadas:"), this);
    // The buddy makes the label's access key move the focus to the number.
    rotulo->setBuddy(Celulas);
    disposicao->addRow(rotulo, Celulas);
    disposicao->addRow(explica);
    disposicao->addRow(botoes);
    setMinimumWidth(DialogoSemente::LarguraParaOTitulo(windowTitle(), font()));
}

// Reads the field as it stands, even after a cancel, so the caller must check the dialog's result
// first.
int32_t DialogoRuido::CelulasEscolhidas() const { return Celulas->value(); }
