/*
 * Asks for the three numbers that define a set of test variants: cells flipped, variants per
 * pattern and seed. The fields start from the caller's proposal, and a line of text below them
 * tells how many variants exist and whether all or only some will be taken. Nothing is generated
 * here; the caller reads the choice through PedidoEscolhido.
 */
#include "ui/DialogoVariantes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <limits>

#include "comandos/TestePadroes.h"
#include "learning/ConjuntoTeste.h"
#include "plataforma/TextoNumero.h"
#include "tipos/TiposRede.h"
#include "ui/DialogoSemente.h"

DialogoVariantes::DialogoVariantes(QWidget* pai, const PedidoVariantes& proposta) : QDialog(pai) {
    setObjectName(QStringLiteral("DialogoVariantes"));
    setWindowTitle(QStringLiteral("Gerar Variantes"));
    // Makes one named field. The range must be set before the value: a spin box starts with a
    // maximum of 99, so a seed of 1234 set first would be cut to 99.
    const auto caixa = [this](const char* nome, int minimo, int maximo, int valor) {
        auto* c = new QSpinBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setRange(minimo, maximo);
        c->setValue(valor);
        return c;
    };
    Celulas = caixa("CelulasVariantes", 0, NosEntrada, proposta.Celulas);
    PorPadrao = caixa("VariantesPorPadrao", 1, static_cast<int>(MaximoDesenhosTeste),
                      static_cast<int>(proposta.PorPadrao));
    // The seeds lumivarta-lote --semente takes, so the same set can be made there.
    Semente = caixa("SementeVariantes", 0, std::numeric_limits<int32_t>::max(),
                    static_cast<int>(proposta.Semente));
    Total = new QLabel(this);
    Total->setObjectName(QStringLiteral("TotalVariantes"));
    Total->setWordWrap(true);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* disposicao = new QFormLayout(this);
    const auto linha = [this, disposicao](const QString& texto, QSpinBox* campo) {
        auto* rotulo = new QLabel(texto, this);
        rotulo->setBuddy(campo);
        disposicao->addRow(rotulo, campo);
    };
    linha(QStringLiteral("&Células trocadas (K):"), Celulas);
    linha(QStringLiteral("&Variantes por padrão (M):"), PorPadrao);
    linha(QStringLiteral("&Semente:"), Semente);
    disposicao->addRow(Total);
    disposicao->addRow(botoes);
    // valueChanged: the count follows every change, typed or stepped.
    connect(Celulas, &QSpinBox::valueChanged, this, &DialogoVariantes::MostraTotal);
    // The seed has no such connection, because the text does not depend on it.
    connect(PorPadrao, &QSpinBox::valueChanged, this, &DialogoVariantes::MostraTotal);
    // The fields got their values before the signals were connected, so the first text has to be
    // asked for here.
    MostraTotal();
    setMinimumWidth(DialogoSemente::LarguraParaOTitulo(windowTitle(), font()));
}

PedidoVariantes DialogoVariantes::PedidoEscolhido() const {
    // The values follow the order of the fields in PedidoVariantes. The seed's range starts at 0,
    // so the cast to unsigned keeps its value. The number per pattern is returned as typed, even
    // when it exceeds the variants that exist.
    return {Celulas->value(), PorPadrao->value(), static_cast<uint32_t>(Semente->value())};
}

void DialogoVariantes::MostraTotal() {
    const int64_t total = NumVariantes(Celulas->value());
    const QString existem = QString::fromStdString(FormataInteiro(total));
    // Asking for exactly as many as exist already counts as all: with a total of 20, 20 or more
    // gives the first text and 19 the second.
    Total->setText(
        PorPadrao->value() >= total
            ? QStringLiteral("Existem %1 variantes de cada padrão: todas entram, "
                             "uma vez cada.")
                  .arg(existem)
            : QStringLiteral("Existem %1 variantes de cada padrão: %2 sorteadas sem "
                             "repetir.")
                  .arg(existem, QString::fromStdString(FormataInteiro(PorPadrao->value()))));
}
