/*
 * Buffers a run's reports under a lock and replays them on the window's thread. Entrega takes
 * everything pending in one go, then passes on the start, the rounds and the test errors, in that
 * order, and last updates the error box and the bar.
 */
#include "ui/ObservadorJanela.h"

#include <QLineEdit>
#include <QProgressBar>

ObservadorJanela::ObservadorJanela(QLineEdit* erroMedio, QProgressBar* progresso, char separador,
                                   ObservadorTreinamento& seguinte,
                                   std::function<void(const PontoTeste&)> recebeTeste)
    : TxtErroMed(erroMedio),
      ProgressBar(progresso),
      Separador(separador),
      Seguinte(seguinte),
      RecebeTeste(std::move(recebeTeste)) {}

void ObservadorJanela::IniciaTreinamento(int32_t numRodadas) {
    const std::lock_guard trava(Trava);
    Inicio = numRodadas;
}

void ObservadorJanela::TerminaRodada(const ProgressoTreinamento& progresso) {
    const std::lock_guard trava(Trava);
    Pendentes.push_back(progresso);
}

void ObservadorJanela::AcrescentaTeste(const PontoTeste& ponto) {
    const std::lock_guard trava(Trava);
    TestesPendentes.push_back(ponto);
}

void ObservadorJanela::Entrega() {
    std::optional<int32_t> inicio;
    std::vector<PontoTeste> testes;
    // Clearing keeps the capacity, so the swap below hands the run an empty buffer that seldom has
    // to grow.
    Entregando.clear();
    {
        // Only swaps happen under the lock; the slow calls below run after it is released, so the
        // run need not wait for them.
        const std::lock_guard trava(Trava);
        std::swap(inicio, Inicio);
        std::swap(Entregando, Pendentes);
        std::swap(testes, TestesPendentes);
    }
    if (inicio) {
        // A bar of maximum 0 would become Qt's busy indicator; an empty range of one step shows
        // the empty bar instead.
        ProgressBar->setMaximum(*inicio > 0 ? *inicio : 1);
        Seguinte.IniciaTreinamento(*inicio);
    }
    for (const ProgressoTreinamento& progresso : Entregando) Seguinte.TerminaRodada(progresso);
    // A test error is measured after its round's report, so its round is delivered by now.
    if (RecebeTeste)
        for (const PontoTeste& ponto : testes) RecebeTeste(ponto);
    if (Entregando.empty()) return;
    const ProgressoTreinamento& ultima = Entregando.back();
    // A copy, because the next call clears Entregando.
    Ultimo = ultima;
    TxtErroMed->setText(QString::fromStdString(TextoErroMedio(ultima, Separador)));
    ProgressBar->setValue(ultima.Rodada);
    ProgressBar->setToolTip(QString::fromStdString(DicaProgresso(ultima)));
}
