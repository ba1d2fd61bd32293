#include "ui/ObservadorJanela.h"

#include <QLineEdit>
#include <QProgressBar>

ObservadorJanela::ObservadorJanela(QLineEdit* erroMedio, QProgressBar* progresso, char separador,
                                   ObservadorTreinamento& seguinte)
    : TxtErroMed(erroMedio), ProgressBar(progresso), Separador(separador), Seguinte(seguinte) {}

void ObservadorJanela::IniciaTreinamento(int32_t numRodadas) {
    const std::lock_guard trava(Trava);
    Inicio = numRodadas;
}

void ObservadorJanela::TerminaRodada(const ProgressoTreinamento& progresso) {
    const std::lock_guard trava(Trava);
    Pendentes.push_back(progresso);
}

void ObservadorJanela::Entrega() {
    std::optional<int32_t> inicio;
    Entregando.clear();
    {
        const std::lock_guard trava(Trava);
        std::swap(inicio, Inicio);
        std::swap(Entregando, Pendentes);
    }
    if (inicio) {
        // A bar of maximum 0 would become Qt's busy indicator; an empty range of one step shows
        // the empty bar instead.
        ProgressBar->setMaximum(*inicio > 0 ? *inicio : 1);
        Seguinte.IniciaTreinamento(*inicio);
    }
    if (Entregando.empty()) return;
    for (const ProgressoTreinamento& progresso : Entregando) Seguinte.TerminaRodada(progresso);
    const ProgressoTreinamento& ultima = Entregando.back();
    TxtErroMed->setText(QString::fromStdString(TextoErroMedio(ultima, Separador)));
    ProgressBar->setValue(ultima.Rodada);
    ProgressBar->setToolTip(QString::fromStdString(DicaProgresso(ultima)));
}
