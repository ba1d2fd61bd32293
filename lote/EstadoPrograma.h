#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comandos/RegrasComandos.h"
#include "comandos/Sessao.h"
#include "comandos/TesteConjunto.h"
#include "learning/CurvaErro.h"
#include "learning/ObservadorTreinamento.h"
#include "model/UnitClasseRede.h"
#include "plataforma/FonteAleatoria.h"
#include "tipos/TiposRede.h"

struct DescricaoPadroes;
struct DescricaoRede;
struct DescricaoTeste;
struct DescricaoTreino;

// What the training panel shows: the error box and the progress bar, kept from one run to the next
// as the window keeps them.
struct PainelTreinamento {
    std::string TextoErroMedio;  // the error box: the last finished round's mean error, 14 decimals
    long double ErroMedio = 0;   // the value behind the error box
    bool TemErroMedio = false;   // whether any round has finished yet
    std::string Dica;            // the progress bar's hint: "7 de 300"
    bool TaxaAlcancada = false;  // whether the last run stopped on the error rate
    bool Interrompido = false;   // whether the last run was asked to stop before its end
    int32_t Posicao = 0;         // the progress bar's position: rounds finished in the last run
    int32_t Maximo = 0;          // the progress bar's maximum: the rounds asked for
};

// What the last training run added to the plain algorithm, for its report.
struct ResumoTreino {
    RuidoTreino Ruido;                 // its noise; 0 cells without
    std::optional<int32_t> Intervalo;  // rounds between two test measurements, with a test set
    std::optional<int32_t> Paciencia;  // its stop on the test error, when asked for
    std::optional<PontoTeste> Teste;   // the test error of the weights it left
    std::optional<PontoTeste> Melhor;  // the measured round of the lowest test error
    bool ParouSemMelhora = false;      // the patience ended it
    // A double run measures its test set only with the weights it left: Teste and Melhor are then
    // that one measurement, and Intervalo is empty.
    bool SoNaUltima = false;
};

// The state one run of lumivarta-lote works on: the session the window also holds (the current
// network, the random source of its weights, seeded once), and what only the command line shows:
// the training panel and the curve of the last run. Every command goes through the shared rules
// and, when refused, changes nothing.
class EstadoPrograma {
  public:
    // A state without a network. `fonte` draws every new weight of the run; `separador` is the
    // decimal separator of what is written and shown.
    EstadoPrograma(std::shared_ptr<FonteAleatoria> fonte, char separador);

    // A new connected network with hidden layers of `nosOcultos` nodes replaces the current one.
    ResultadoComando CriaRede(const std::string& identificacao,
                              const std::vector<int32_t>& nosOcultos);
    // The network of a read file replaces the current one; it starts without a training set.
    ResultadoComando CarregaRede(const DescricaoRede& descricao);
    ResultadoComando CarregaTreino(const DescricaoTreino& treino);
    ResultadoComando CarregaPadroes(const DescricaoPadroes& padroes);
    // Each writes its file under exactly `nomeArquivo`, replacing it only once it is whole.
    ResultadoComando SalvaRede(const std::string& nomeArquivo) const;
    ResultadoComando SalvaTreino(const std::string& nomeArquivo) const;
    ResultadoComando SalvaPadroes(const std::string& nomeArquivo) const;
    // One click of "Treinar": the progress bar back to 0, then the core's run, each round shown on
    // the panel, kept in the curve and passed on to `mostrador` when given. When `interrupcao` is
    // asked, the run ends after the round under way with the weights of that round.
    ResultadoComando Treina(ObservadorTreinamento* mostrador = nullptr,
                            const PedidoInterrupcao* interrupcao = nullptr);
    // Treina for each of `estados` at once (Sessao::TreinaJuntas): the runs of one setting of a
    // sweep, none shown on a terminal. Gives back, for each, whether its run was made; one not
    // made is left as it was. Throws ErroPrecondicao as TreinaJuntas does, and for a state
    // whose "Treinar" is refused.
    static std::vector<bool> TreinaJuntos(std::span<EstadoPrograma* const> estados,
                                          const PedidoInterrupcao* interrupcao,
                                          const PedidoInterrupcao* semNovas);
    // The precision of the coming runs (Sessao::DefinePrecisao).
    void DefinePrecisao(Precisao precisao, CaminhoSimd caminho = CaminhoSimd::Escalar) {
        SessaoAtual.DefinePrecisao(precisao, caminho);
    }
    Precisao ObtemPrecisao() const { return SessaoAtual.ObtemPrecisao(); }
    // Writes the error curve of the last training run as a CSV table (EscreveCsvCurvas), with its
    // test error when it had one, under exactly `nomeArquivo`; refused before any run.
    ResultadoComando SalvaCurva(const std::string& nomeArquivo) const;
    // One click of "Classificar" on the drawing `entrada`.
    ResultadoComando Classifica(const TEntrada& entrada);

    // The test set of a read file replaces the session's.
    ResultadoComando CarregaTeste(const DescricaoTeste& teste);
    // Writes the test set under exactly `nomeArquivo`, replacing it only once it is whole.
    ResultadoComando SalvaTeste(const std::string& nomeArquivo) const;
    // Appends to the test set (an empty one when there is none) the variants of every stored
    // pattern with `k` cells flipped, `m` of each (every one when m is C(20, k) or more), drawn
    // from a source seeded with `semente`. Refused, changing nothing, without every pattern or
    // past MaximoDesenhosTeste drawings.
    ResultadoComando GeraTeste(int32_t k, int64_t m, uint32_t semente);
    // Reads the test set with the current weights; the result in `resultado`.
    ResultadoComando TestaConjunto(ResultadoConjunto& resultado) const;

    // The noise and the stop on the test error of every coming training run (Sessao).
    void DefineRuido(int32_t celulas) { SessaoAtual.DefineRuido(celulas); }
    void DefinePaciencia(std::optional<int32_t> rodadas) { SessaoAtual.DefinePaciencia(rodadas); }

    // The current network, or nullptr before the first one.
    const Rede* ObtemRede() const { return SessaoAtual.ObtemRede(); }
    const PainelTreinamento& ObtemPainel() const { return Painel; }
    // The mean error of every round of the last training run, empty before the first.
    const CurvaErro& ObtemCurva() const { return Curva; }
    const ResumoTreino& ObtemResumo() const { return Resumo; }
    const Sessao& ObtemSessao() const { return SessaoAtual; }
    char ObtemSeparador() const { return Separador; }

  private:
    struct TreinoEmCurso;
    // A run about to start: the panel as "Treinar" leaves it, the observers of the panel, the
    // curve and `mostrador`, and the run's description.
    std::unique_ptr<TreinoEmCurso> ComecaTreino(ObservadorTreinamento* mostrador) const;
    // The run `treino` has ended with its weights in the network: the panel, the curve and its
    // label become the run's.
    void ConcluiTreino(TreinoEmCurso& treino);

    Sessao SessaoAtual;                      // the current network, its weights' seed, its runs
    char Separador;                          // decimal separator of files and texts
    PainelTreinamento Painel;                // the error box and the progress bar
    CurvaErro Curva;                         // every round of the last run
    std::optional<std::string> RotuloCurva;  // the last run's label; none before any run
    ResumoTreino Resumo;                     // what the last run added to the algorithm
};
