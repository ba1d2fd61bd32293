/*
 * Trains a session's network on a copy of its weights and hands the result back in a separate
 * step. The constructor checks the session and takes what the run needs, Executa trains the copy
 * in place while observers count rounds and measure the test error, and Conclui returns the chosen
 * weights. Conclui, Dica and TesteDosPesos rely on what Executa leaves behind, so they belong
 * after it.
 */
#include "comandos/TreinoSessao.h"

#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// The training set of a network RecusaTreinar allows, checked before anything is copied.
const Treinamento& TreinamentoAceito(const Sessao& sessao) {
    if (const auto recusa = RecusaTreinar(sessao.ObtemRede())) throw ErroPrecondicao(*recusa);
    if (sessao.ObtemPrecisao() != Precisao::Exata)
        throw ErroPrecondicao("Um treino da sessão com ruído e erro de teste é da precisão exata.");
    // The test set is checked only with a patience, because only then can it end the run.
    if (sessao.ObtemPaciencia())
        if (const auto recusa = RecusaPararPeloTeste(sessao.ObtemConjuntoTeste()))
            throw ErroPrecondicao(*recusa);
    return sessao.RedeCorrente().TreinamentoExistente();
}

}  // namespace

// Members are initialised in the order they are declared, so TreinamentoAceito runs first and a
// refusal throws before the weights are copied. The training set is held by reference and must
// outlive the run.
TreinoDaSessao::TreinoDaSessao(const Sessao& sessao,
                               std::function<void(const PontoTeste&)> recebeTeste)
    : TreinamentoDaRede(TreinamentoAceito(sessao)),
      Pesos(sessao.RedeCorrente().MontaPesos()),
      Descricao(sessao.DescreveExecucao()),
      Ruido(sessao.RuidoDaExecucao()) {
    std::shared_ptr<const ConjuntoTeste> conjunto = sessao.CompartilhaConjuntoTeste();
    if (!conjunto || conjunto->ObtemDesenhos().empty()) return;
    const int32_t intervalo =
        IntervaloTeste(Pesos.NosPorCamada, TreinamentoDaRede.ObtemNumPadroes(),
                       static_cast<int64_t>(conjunto->ObtemDesenhos().size()),
                       TreinamentoDaRede.ObtemNumRodadas());
    Teste = std::make_unique<ObservadorTeste>(std::move(conjunto), intervalo,
                                              sessao.ObtemPaciencia(), std::move(recebeTeste));
}

namespace {

// The rounds a run made, which the session counts its weights' rounds by.
struct ContaRodadas : ObservadorTreinamento {
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& progresso) override {
        Rodadas = progresso.Rodada;
    }
    int32_t Rodadas = 0;
};

}  // namespace

void TreinoDaSessao::Executa(ObservadorTreinamento& observador,
                             const PedidoInterrupcao* interrupcao) {
    ContaRodadas contagem;
    ListaObservadores observadores;
    observadores.Adiciona(observador);
    observadores.Adiciona(contagem);
    if (Teste) observadores.Adiciona(*Teste);
    TreinamentoDaRede.Treina(Pesos.NumCamadas, Pesos.NosPorCamada, Pesos.Pesos, observadores,
                             interrupcao, Ruido);
    // The counter lives only for this call; its last reported round is kept for Conclui, and stays
    // 0 if no round was reported.
    Rodadas = contagem.Rodadas;
}

void TreinoDaSessao::Conclui(Sessao& sessao) const {
    // Without best weights from the test, the weights as the last round left them go back.
    const TPesosRede* melhores = Teste ? Teste->ObtemMelhoresPesos() : nullptr;
    sessao.RedeCorrente().DevolvePesos(melhores ? *melhores : Pesos.Pesos);
    sessao.TerminaTreino(Rodadas);
}

std::string TreinoDaSessao::Dica(const ProgressoTreinamento& ultimo) const {
    const std::optional<PontoTeste> melhor = Teste ? Teste->ObtemMelhor() : std::nullopt;
    if (!melhor || !Teste->ObtemPaciencia()) return DicaProgresso(ultimo);
    const std::string pesos = "; pesos da rodada " + FormataInteiro(melhor->Rodada);
    if (Teste->ParouSemMelhora())
        return "Erro de teste sem melhora por " + FormataInteiro(*Teste->ObtemPaciencia()) +
               " rodadas em " + DicaProgresso(ultimo) + pesos;
    // When the best round is also the last, naming it would add nothing and the plain hint is
    // used.
    if (melhor->Rodada != ultimo.Rodada)
        return DicaProgresso(ultimo) + pesos + ", a de menor erro de teste";
    return DicaProgresso(ultimo);
}

std::optional<PontoTeste> TreinoDaSessao::TesteDosPesos() const {
    if (!Teste || Teste->ObtemPontos().empty()) return std::nullopt;
    // This follows the choice in Conclui: with a patience the best point, otherwise the last one
    // measured.
    return Teste->ObtemPaciencia() ? Teste->ObtemMelhor() : Teste->ObtemPontos().back();
}
