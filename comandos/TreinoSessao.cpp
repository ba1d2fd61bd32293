#include "comandos/TreinoSessao.h"

#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// The training set of a network RecusaTreinar allows, checked before anything is copied.
const Treinamento& TreinamentoAceito(const Sessao& sessao) {
    if (const auto recusa = RecusaTreinar(sessao.ObtemRede())) throw ErroPrecondicao(*recusa);
    if (sessao.ObtemPaciencia())
        if (const auto recusa = RecusaPararPeloTeste(sessao.ObtemConjuntoTeste()))
            throw ErroPrecondicao(*recusa);
    return sessao.RedeCorrente().TreinamentoExistente();
}

}  // namespace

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

void TreinoDaSessao::Executa(ObservadorTreinamento& observador,
                             const PedidoInterrupcao* interrupcao) {
    ListaObservadores observadores;
    observadores.Adiciona(observador);
    if (Teste) observadores.Adiciona(*Teste);
    TreinamentoDaRede.Treina(Pesos.NumCamadas, Pesos.NosPorCamada, Pesos.Pesos,
                             Teste ? static_cast<ObservadorTreinamento&>(observadores) : observador,
                             interrupcao, Ruido);
}

void TreinoDaSessao::Conclui(Sessao& sessao) const {
    const TPesosRede* melhores = Teste ? Teste->ObtemMelhoresPesos() : nullptr;
    sessao.RedeCorrente().DevolvePesos(melhores ? *melhores : Pesos.Pesos);
    sessao.TerminaTreino();
}

std::string TreinoDaSessao::Dica(const ProgressoTreinamento& ultimo) const {
    const std::optional<PontoTeste> melhor = Teste ? Teste->ObtemMelhor() : std::nullopt;
    if (!melhor || !Teste->ObtemPaciencia()) return DicaProgresso(ultimo);
    const std::string pesos = "; pesos da rodada " + FormataInteiro(melhor->Rodada);
    if (Teste->ParouSemMelhora())
        return "Erro de teste sem melhora por " + FormataInteiro(*Teste->ObtemPaciencia()) +
               " rodadas em " + DicaProgresso(ultimo) + pesos;
    if (melhor->Rodada != ultimo.Rodada)
        return DicaProgresso(ultimo) + pesos + ", a de menor erro de teste";
    return DicaProgresso(ultimo);
}

std::optional<PontoTeste> TreinoDaSessao::TesteDosPesos() const {
    if (!Teste || Teste->ObtemPontos().empty()) return std::nullopt;
    return Teste->ObtemPaciencia() ? Teste->ObtemMelhor() : Teste->ObtemPontos().back();
}
