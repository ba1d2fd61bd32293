#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comandos/FonteSemeada.h"
#include "learning/ConjuntoTeste.h"
#include "learning/CurvaErro.h"
#include "learning/HistoricoCurvas.h"
#include "learning/RuidoTreino.h"
#include "learning/Precisao.h"
#include "learning/TreinoDuplo.h"
#include "model/UnitClasseRede.h"

struct DescricaoRede;

// The work on one current network that the window and lumivarta-lote share: the network, the
// random source of its weights with the seed each set of them comes from, the curves of its runs
// and what tells one run from another. Each program holds one session and keeps beside it only
// what it alone shows. The window builds a network step by step, as its panels do (ComecaRede,
// then SorteiaPesos or CarregaPesos); the command line builds it whole (CriaRedeConectada,
// CarregaRede). Either way, a run's label names the seed its weights alone come from, and says
// "continuação" when it goes on from the weights of an earlier run. Beside the network the session
// keeps what its runs may add to the plain algorithm, each off until asked for: a test set whose
// error every run measures, a stop on that error, and training with noise.
class Sessao {
  public:
    // The width in columns of a curve's plot: each run keeps at most two points a column.
    static constexpr int32_t ColunasCurvas = 512;

    // A session without a network; every network draws its weights from `fonte`, seeded as
    // `semeadura` says.
    Sessao(std::shared_ptr<FonteAleatoria> fonte, FonteSemeada::Semeadura semeadura);

    // A new network named `identificacao` in the created state (no hidden layers, no weights)
    // replaces the current one; the model's messages go to `mensagem`.
    Rede& ComecaRede(const std::string& identificacao, Rede::MostraMensagem mensagem);
    // New random weights on every node of the current network, the source seeded for them first;
    // the network must have all its layers.
    void SorteiaPesos();
    // Gives the current network, which already has the file's topology, the file's weights.
    void CarregaPesos(const DescricaoRede& descricao);
    // A new connected network with hidden layers of `nosOcultos` nodes replaces the current one,
    // its weights drawn as SorteiaPesos draws them. Throws ErroPrecondicao, changing nothing, for
    // counts RecusaCamadas refuses.
    void CriaRedeConectada(const std::string& identificacao,
                           const std::vector<int32_t>& nosOcultos);
    // The network of a read file replaces the current one, without a training set.
    void CarregaRede(const DescricaoRede& descricao);

    // The current network, or nullptr before the first one.
    Rede* ObtemRede() { return RedeAtual.get(); }
    const Rede* ObtemRede() const { return RedeAtual.get(); }
    // The current network; throws ErroPrecondicao when there is none yet.
    Rede& RedeCorrente();
    const Rede& RedeCorrente() const;
    // The random source of the weights, with its fixed seed and the last seed drawn from.
    FonteSemeada& ObtemFontePesos() { return FontePesos; }
    const FonteSemeada& ObtemFontePesos() const { return FontePesos; }

    // The precision of the coming runs: exact (the default), or double in the lanes of `caminho`
    // (CaminhoDoAmbiente()), whose choice changes no result.
    void DefinePrecisao(Precisao precisao, CaminhoSimd caminho = CaminhoSimd::Escalar);
    Precisao ObtemPrecisao() const { return PrecisaoAtual; }

    // One training run of the current network in the session's precision, from its weights back
    // into them, every round reported to `observador`; once `interrupcao` is asked it ends after
    // its round with that round's weights. The next run then goes on from them. An exact run is
    // a TreinoDaSessao (comandos/TreinoSessao.h), with the session's noise, test error and stop.
    // Refused as Rede::Treina and RecusaPrecisaoDoTreino refuse, changing nothing.
    void Treina(ObservadorTreinamento& observador, const PedidoInterrupcao* interrupcao = nullptr);
    // Treina for the current network of each of `sessoes` (the runs of one setting of a sweep),
    // each reported to its observer in `observadores`: exact runs one after another, double runs
    // side by side in the lanes, each to the same bits as alone. Once `semNovas` is asked no run
    // starts that has not; once `interrupcao` is, those under way end as in Treina and no other
    // starts. Gives back, for each session, whether its run was made. Throws ErroPrecondicao,
    // before any run, unless the sessions share one precision, one topology and one training set; a
    // network that Treina refuses ends the call there, as it would end Treina.
    static std::vector<bool> TreinaJuntas(std::span<Sessao* const> sessoes,
                                          std::span<ObservadorTreinamento* const> observadores,
                                          const PedidoInterrupcao* interrupcao,
                                          const PedidoInterrupcao* semNovas);

    // What tells the coming run of the current network from the others: its layers, momentum
    // and learning rate, the seed of its weights when that seed alone gave them, whether it goes
    // on from the weights of an earlier run, and its precision. Throws ErroPrecondicao without a
    // training set.
    DescricaoExecucao DescreveExecucao() const;
    // Describes the coming run to the curves, which then hear every round of it.
    HistoricoCurvas& PreparaCurva();
    // A run of `rodadas` rounds of the current network has ended with its weights back in the
    // network: the next run goes on from them.
    void TerminaTreino(int32_t rodadas) {
        ++TreinosDosPesos;
        RodadasDosPesos += rodadas;
    }
    // The curves of the runs PreparaCurva labelled since the current network replaced the last.
    HistoricoCurvas& ObtemCurvas() { return Curvas; }
    const HistoricoCurvas& ObtemCurvas() const { return Curvas; }

    // The test set, or nullptr when none was loaded or made. It stays when the network is
    // replaced: it belongs to the session.
    const ConjuntoTeste* ObtemConjuntoTeste() const { return Teste.get(); }
    // The same, shared, for a run or a test that reads it on another thread while the session
    // goes on; a later change of the session's set makes a new one and leaves this one as it is.
    std::shared_ptr<const ConjuntoTeste> CompartilhaConjuntoTeste() const { return Teste; }
    // `conjunto` becomes the test set (none: the session has none).
    void DefineConjuntoTeste(std::optional<ConjuntoTeste> conjunto);
    // Appends `desenhos` to the test set, an empty one named `identificacao` when there is none;
    // refused as ConjuntoTeste::Acrescenta refuses, changing nothing.
    void AcrescentaAoTeste(std::span<const DesenhoTeste> desenhos,
                           const std::string& identificacao);

    // Cells flipped in every presentation of the coming exact runs, 0 to 20; 0 (the start) is no
    // noise.
    void DefineRuido(int32_t celulas);
    int32_t ObtemRuido() const { return Ruido; }
    // The noise of the coming run: the cells, and the seed of their source by SementeDoRuido from
    // the seed the current weights come from (that of the weights' source when they do not come
    // from one seed alone) and the runs already made on them.
    RuidoTreino RuidoDaExecucao() const;

    // With a patience P, a run with a test set ends once its test error has not improved for P
    // rounds, and the network keeps the weights of the round of the lowest test error; none (the
    // start) runs every round asked for.
    void DefinePaciencia(std::optional<int32_t> rodadas) { Paciencia = rodadas; }
    const std::optional<int32_t>& ObtemPaciencia() const { return Paciencia; }

  private:
    // `rede` replaces the current network: its runs start a new set of curves, and nothing is
    // known yet of its weights.
    void SubstituiRede(std::unique_ptr<Rede> rede);

    FonteSemeada FontePesos;                  // the random source of every network's weights
    std::unique_ptr<Rede> RedeAtual;          // the current network, absent until the first one
    std::optional<uint32_t> SementeDosPesos;  // the seed the current weights alone come from
    int32_t TreinosDosPesos = 0;              // runs since the weights were drawn or read
    int64_t RodadasDosPesos = 0;              // rounds of those runs
    HistoricoCurvas Curvas{ColunasCurvas};    // the curves of the current network's runs
    std::shared_ptr<const ConjuntoTeste> Teste;  // the test set; replaced whole when it changes
    int32_t Ruido = 0;                           // cells flipped per presentation; 0 no noise
    std::optional<int32_t> Paciencia;            // the stop on the test error, when asked for
    // How the coming runs compute, and the lanes of the double ones.
    Precisao PrecisaoAtual = Precisao::Exata;
    CaminhoSimd CaminhoDuplo = CaminhoSimd::Escalar;
};

// The seed of the noise of a run whose weights come from the seed `sementeDosPesos` after
// `treinosAnteriores` runs on them: the 31 high bits of SplitMix64's mix of
// sementeDosPesos · 2^32 + treinosAnteriores, so that a repeated run repeats its noise and a run
// that goes on from earlier weights draws other cells.
uint32_t SementeDoRuido(uint32_t sementeDosPesos, int32_t treinosAnteriores);
