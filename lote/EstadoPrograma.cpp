#include "lote/EstadoPrograma.h"

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTreino.h"
#include "learning/RotulosExecucoes.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/TabelaCsv.h"

namespace {

// Keeps the panel as the window's error box and progress bar show a run.
class ObservadorPainel : public ObservadorTreinamento {
  public:
    explicit ObservadorPainel(PainelTreinamento& painel) : Painel(painel) {}

    void IniciaTreinamento(int32_t numRodadas) override { Painel.Maximo = numRodadas; }

    void TerminaRodada(const ProgressoTreinamento& progresso) override {
        Painel.ErroMedio = progresso.ErroMedio;
        Painel.TemErroMedio = true;
        Painel.Posicao = progresso.Rodada;
        Painel.TaxaAlcancada = progresso.TaxaAlcancada;
        Painel.Interrompido = progresso.Interrompido;
        // Only the last round's texts are kept; building them every round would cost as much as
        // a small network's round.
        UltimoProgresso = progresso;
    }

    // Writes the texts of the last finished round, if any, into the panel, the mean error with
    // the decimal separator `separador`.
    void EscreveTextos(char separador) {
        if (UltimoProgresso.Rodada == 0) return;
        Painel.TextoErroMedio = TextoErroMedio(UltimoProgresso, separador);
        Painel.Dica = DicaProgresso(UltimoProgresso);
    }

  private:
    PainelTreinamento& Painel;             // the panel of the run, written every round
    ProgressoTreinamento UltimoProgresso;  // the last round reported
};

}  // namespace

EstadoPrograma::EstadoPrograma(std::shared_ptr<FonteAleatoria> fonte, char separador)
    : SessaoAtual(std::move(fonte), FonteSemeada::Semeadura::UmaVez), Separador(separador) {}

ResultadoComando EstadoPrograma::CriaRede(const std::string& identificacao,
                                          const std::vector<int32_t>& nosOcultos) {
    ResultadoComando resultado;
    resultado.Recusa = RecusaIdentificacaoRede(identificacao);
    if (!resultado.Recusado()) resultado.Recusa = RecusaCamadas(nosOcultos);
    if (!resultado.Recusado()) SessaoAtual.CriaRedeConectada(identificacao, nosOcultos);
    return resultado;
}

ResultadoComando EstadoPrograma::CarregaRede(const DescricaoRede& descricao) {
    SessaoAtual.CarregaRede(descricao);
    return {};
}

ResultadoComando EstadoPrograma::CarregaTreino(const DescricaoTreino& treino) {
    return AplicaTreino(SessaoAtual.ObtemRede(), treino);
}

ResultadoComando EstadoPrograma::CarregaPadroes(const DescricaoPadroes& padroes) {
    return AplicaPadroes(SessaoAtual.ObtemRede(), padroes);
}

ResultadoComando EstadoPrograma::SalvaRede(const std::string& nomeArquivo) const {
    ResultadoComando resultado;
    resultado.Recusa = RecusaSalvarRede(SessaoAtual.ObtemRede());
    if (!resultado.Recusado()) SessaoAtual.ObtemRede()->Grava(nomeArquivo, Separador);
    return resultado;
}

ResultadoComando EstadoPrograma::SalvaTreino(const std::string& nomeArquivo) const {
    ResultadoComando resultado;
    resultado.Recusa = RecusaSalvarTreino(SessaoAtual.ObtemRede());
    if (!resultado.Recusado()) SessaoAtual.ObtemRede()->GravaTreinamento(nomeArquivo, Separador);
    return resultado;
}

ResultadoComando EstadoPrograma::SalvaPadroes(const std::string& nomeArquivo) const {
    ResultadoComando resultado;
    resultado.Recusa = RecusaSalvarPadroes(SessaoAtual.ObtemRede());
    if (!resultado.Recusado()) SessaoAtual.ObtemRede()->GravaPadroes(nomeArquivo);
    return resultado;
}

ResultadoComando EstadoPrograma::Treina(ObservadorTreinamento* mostrador,
                                        const PedidoInterrupcao* interrupcao) {
    ResultadoComando resultado;
    resultado.Recusa = RecusaTreinar(SessaoAtual.ObtemRede());
    if (resultado.Recusado()) return resultado;
    // A failed run leaves the panel as it was; the network keeps its weights.
    PainelTreinamento painel = Painel;
    painel.Posicao = 0;
    painel.TaxaAlcancada = false;
    painel.Interrompido = false;
    ObservadorPainel observadorPainel(painel);
    CurvaErro curva;
    ListaObservadores observadores;
    observadores.Adiciona(observadorPainel);
    observadores.Adiciona(curva);
    if (mostrador) observadores.Adiciona(*mostrador);
    const DescricaoExecucao descricao = SessaoAtual.DescreveExecucao();
    SessaoAtual.RedeCorrente().Treina(observadores, interrupcao);
    observadorPainel.EscreveTextos(Separador);
    Painel = std::move(painel);
    Curva = std::move(curva);
    IdentidadeExecucao identidade{descricao, Painel.Posicao, std::nullopt};
    if (Painel.Interrompido) identidade.InterrompidaEm = Painel.Posicao;
    RotuloCurva = RotuloCompleto(identidade, Separador);
    SessaoAtual.TerminaTreino(Painel.Posicao);
    return resultado;
}

ResultadoComando EstadoPrograma::SalvaCurva(const std::string& nomeArquivo) const {
    ResultadoComando resultado;
    if (!RotuloCurva) {
        resultado.Recusa = "Nenhum treinamento foi feito: não há curva de erro para gravar";
        return resultado;
    }
    TabelaCsv tabela(nomeArquivo, Separador);
    const ColunaCsv coluna{*RotuloCurva, &Curva.ObtemValores()};
    EscreveCsvCurvas(tabela, {&coluna, 1});
    tabela.Salva();
    return resultado;
}

ResultadoComando EstadoPrograma::Classifica(const TEntrada& entrada) {
    ResultadoComando resultado;
    resultado.Recusa = RecusaClassificar(SessaoAtual.ObtemRede());
    if (!resultado.Recusado()) SessaoAtual.ObtemRede()->Classifica(entrada);
    return resultado;
}
