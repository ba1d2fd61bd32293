#include "ui/DialogoSemente.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <limits>

#include "plataforma/TextoNumero.h"
#include "ui/Dialogos.h"

DialogoSemente::DialogoSemente(QWidget* pai, std::optional<uint32_t> fixa,
                               std::optional<uint32_t> ultima)
    : QDialog(pai) {
    setObjectName(QStringLiteral("DialogoSemente"));
    setWindowTitle(QStringLiteral("Semente dos Pesos"));
    Aleatoria = new QRadioButton(QStringLiteral("&Aleatória"), this);
    Aleatoria->setObjectName(QStringLiteral("SementeAleatoria"));
    Fixa = new QRadioButton(QStringLiteral("&Fixa:"), this);
    Fixa->setObjectName(QStringLiteral("SementeFixa"));
    Numero = new QSpinBox(this);
    Numero->setObjectName(QStringLiteral("NumeroSemente"));
    // The seeds lumivarta-lote --semente takes, so a run of the window can be repeated there.
    Numero->setRange(0, std::numeric_limits<int32_t>::max());
    Numero->setValue(static_cast<int>(fixa.value_or(ultima.value_or(0))));
    Numero->setEnabled(fixa.has_value());
    (fixa ? Fixa : Aleatoria)->setChecked(true);
    connect(Fixa, &QRadioButton::toggled, Numero, &QSpinBox::setEnabled);
    auto* ultimaSemente =
        new QLabel(QStringLiteral("Última semente: %1")
                       .arg(ultima ? QString::fromStdString(FormataInteiro(*ultima))
                                   : QStringLiteral("nenhuma")),
                   this);
    ultimaSemente->setObjectName(QStringLiteral("UltimaSemente"));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* grade = new QGridLayout(this);
    grade->addWidget(Aleatoria, 0, 0, 1, 2);
    grade->addWidget(Fixa, 1, 0);
    grade->addWidget(Numero, 1, 1);
    grade->addWidget(ultimaSemente, 2, 0, 1, 2);
    grade->addWidget(botoes, 3, 0, 1, 2);
    // The window manager draws the title in its own font beside its buttons, none of which Qt
    // knows: room for the title in the window's font and for the buttons, so it is not cut.
    setMinimumWidth(LarguraParaOTitulo(windowTitle(), font()));
}

int DialogoSemente::LarguraParaOTitulo(const QString& titulo, const QFont& fonte) {
    constexpr int BotoesDoTitulo = 160;
    return QFontMetrics(fonte).horizontalAdvance(titulo) * 5 / 4 + BotoesDoTitulo;
}

std::optional<uint32_t> DialogoSemente::SementeEscolhida() const {
    if (!Fixa->isChecked()) return std::nullopt;
    return static_cast<uint32_t>(Numero->value());
}
