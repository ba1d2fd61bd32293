#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "learning/ConjuntoTeste.h"
#include "learning/CurvaErro.h"
#include "learning/ObservadorTreinamento.h"
#include "tipos/TiposRede.h"

// Every how many rounds a run of `numRodadas` rounds of a network of `nos` on `numPadroes` patterns
// measures its test error on `numDesenhos` drawings, so that the measurements cost at most a tenth
// of the run: the rounds that are multiples of the interval, and the last round always. From a
// fixed estimate of what one presentation of a pattern and one reading of a drawing cost for the
// topology (taken low for the first, high for the second), not from a clock, so that the same run
// measures the same rounds on every machine. At least 1; the whole run when even the last round's
// measurement passes the tenth.
int32_t IntervaloTeste(const TNosPorCamada& nos, int32_t numPadroes, int64_t numDesenhos,
                       int32_t numRodadas);

// The test error of a training run: watches the run and reads the test set with the weights of
// every `intervalo`-th round and of the last round (TestaConjunto, comandos/TesteConjunto.h), which
// changes nothing of the run. With a patience P it ends the run at a measured round P or more
// rounds after the one of the lowest test error, and keeps the weights of that round.
class ObservadorTeste : public ObservadorTreinamento {
  public:
    // Reads `conjunto`, which it keeps alive; every measurement is also handed to `recebe`, on the
    // run's thread, when given.
    ObservadorTeste(std::shared_ptr<const ConjuntoTeste> conjunto, int32_t intervalo,
                    std::optional<int32_t> paciencia,
                    std::function<void(const PontoTeste&)> recebe = {});

    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    bool QuerPesos(int32_t rodada) override;
    void RecebePesos(int32_t rodada, const TPesosRede& pesos) override;
    bool QuerEncerrar() override;

    int32_t ObtemIntervalo() const { return Intervalo; }
    const std::optional<int32_t>& ObtemPaciencia() const { return Paciencia; }
    // Every round measured, in order.
    const std::vector<PontoTeste>& ObtemPontos() const { return Pontos; }
    // The measured round of the lowest test error (the first of equals; the first measured when
    // none is a number); none before the first measurement.
    std::optional<PontoTeste> ObtemMelhor() const;
    // Whether the run ended because the test error had not improved for the patience's rounds.
    bool ParouSemMelhora() const { return SemMelhora; }
    // With a patience: the weights of ObtemMelhor's round; nullptr without one or before it.
    const TPesosRede* ObtemMelhoresPesos() const {
        return Paciencia && !MelhoresPesos.empty() ? &MelhoresPesos : nullptr;
    }

  private:
    std::shared_ptr<const ConjuntoTeste> Conjunto;  // the drawings, kept alive for the run
    int32_t Intervalo;                              // rounds between two measurements, 1 or more
    std::optional<int32_t> Paciencia;               // rounds without improvement that end a run
    std::function<void(const PontoTeste&)> Recebe;  // told every measurement; may be empty
    bool UltimaRodada = false;                      // the round just reported ends the run
    std::vector<PontoTeste> Pontos;                 // every measurement of the run
    std::size_t IndiceMelhor = 0;                   // in Pontos, the lowest error's
    TPesosRede MelhoresPesos;                       // its round's weights, with a patience
    bool SemMelhora = false;                        // the patience ended the run
};
