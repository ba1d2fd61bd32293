#include "ui/ObservadorJanela.h"

#include <QLineEdit>
#include <QProgressBar>

ObservadorJanela::ObservadorJanela(QLineEdit* erroMedio, QProgressBar* progresso, char separador)
    : TxtErroMed(erroMedio), ProgressBar(progresso), Separador(separador) {}

void ObservadorJanela::IniciaTreinamento(int32_t numRodadas) {
    // A bar of maximum 0 would become Qt's busy indicator; an empty range of one step shows
    // the empty bar instead.
    ProgressBar->setMaximum(numRodadas > 0 ? numRodadas : 1);
    ProgressBar->repaint();
    UltimaPintura = std::chrono::steady_clock::now();
}

void ObservadorJanela::TerminaRodada(const ProgressoTreinamento& progresso) {
    Ultima = progresso;
    Pendente = true;
    if (std::chrono::steady_clock::now() - UltimaPintura >= IntervaloPintura) Mostra();
}

void ObservadorJanela::MostraUltimaRodada() {
    if (Pendente) Mostra();
}

void ObservadorJanela::Mostra() {
    TxtErroMed->setText(QString::fromStdString(TextoErroMedio(Ultima, Separador)));
    ProgressBar->setValue(Ultima.Rodada);
    ProgressBar->setToolTip(QString::fromStdString(DicaProgresso(Ultima)));
    TxtErroMed->repaint();
    ProgressBar->repaint();
    Pendente = false;
    UltimaPintura = std::chrono::steady_clock::now();
}
