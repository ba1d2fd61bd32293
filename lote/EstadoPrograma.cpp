#include "lote/EstadoPrograma.h"

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/TreinoSessao.h"
#include "comandos/Variantes.h"
#include "plataforma/ArquivoTexto.h"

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

    // The report of the last round, all zero before the first.
    const ProgressoTreinamento& ObtemUltimoProgresso() const { return UltimoProgresso; }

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
    if (SessaoAtual.ObtemPaciencia()) {
        resultado.Recusa = RecusaPararPeloTeste(SessaoAtual.ObtemConjuntoTeste());
        if (resultado.Recusado()) return resultado;
    }
    ObservadorPainel observadorPainel(painel);
    CurvaErro curva;
    ListaObservadores observadores;
    observadores.Adiciona(observadorPainel);
    observadores.Adiciona(curva);
    if (mostrador) observadores.Adiciona(*mostrador);
    TreinoDaSessao treino(SessaoAtual,
                          [&](const PontoTeste& ponto) { curva.AcrescentaTeste(ponto); });
    treino.Executa(observadores, interrupcao);
    observadorPainel.EscreveTextos(Separador);
    if (painel.Posicao > 0) painel.Dica = treino.Dica(observadorPainel.ObtemUltimoProgresso());
    ResumoTreino resumo;
    resumo.Ruido = treino.ObtemRuido();
    if (const ObservadorTeste* teste = treino.ObtemTeste()) {
        resumo.Intervalo = teste->ObtemIntervalo();
        resumo.Paciencia = teste->ObtemPaciencia();
        resumo.Teste = treino.TesteDosPesos();
        resumo.Melhor = teste->ObtemMelhor();
        resumo.ParouSemMelhora = teste->ParouSemMelhora();
    }
    treino.Conclui(SessaoAtual);
    Painel = std::move(painel);
    Curva = std::move(curva);
    RotuloCurva = RotuloExecucao(treino.ObtemDescricao(), Separador);
    Resumo = resumo;
    return resultado;
}

ResultadoComando EstadoPrograma::SalvaCurva(const std::string& nomeArquivo) const {
    ResultadoComando resultado;
    if (!RotuloCurva) {
        resultado.Recusa = "Nenhum treinamento foi feito: não há curva de erro para gravar";
        return resultado;
    }
    ArquivoSaida saida(nomeArquivo);
    const ColunaCsv coluna{*RotuloCurva, &Curva.ObtemValores(),
                           Curva.ObtemTeste().empty() ? nullptr : &Curva.ObtemTeste()};
    EscreveCsvCurvas(saida, {&coluna, 1}, Separador);
    saida.Salva();
    return resultado;
}

ResultadoComando EstadoPrograma::Classifica(const TEntrada& entrada) {
    ResultadoComando resultado;
    resultado.Recusa = RecusaClassificar(SessaoAtual.ObtemRede());
    if (!resultado.Recusado()) SessaoAtual.ObtemRede()->Classifica(entrada);
    return resultado;
}

ResultadoComando EstadoPrograma::CarregaTeste(const DescricaoTeste& teste) {
    SessaoAtual.DefineConjuntoTeste(ConjuntoTeste(teste));
    return {};
}

ResultadoComando EstadoPrograma::SalvaTeste(const std::string& nomeArquivo) const {
    ResultadoComando resultado;
    resultado.Recusa = RecusaSalvarTeste(SessaoAtual.ObtemConjuntoTeste());
    if (!resultado.Recusado()) SessaoAtual.ObtemConjuntoTeste()->Grava(nomeArquivo);
    return resultado;
}

ResultadoComando EstadoPrograma::GeraTeste(int32_t k, int64_t m, uint32_t semente) {
    ResultadoComando resultado;
    const Rede* rede = SessaoAtual.ObtemRede();
    // Refused before anything is drawn, a request past the limit included.
    resultado.Recusa = RecusaGerarTeste(rede, SessaoAtual.ObtemConjuntoTeste(), k, m);
    if (resultado.Recusado()) return resultado;
    const Treinamento& treinamento = *rede->ObtemTreinamento();
    std::vector<TEntrada> padroes(treinamento.ObtemNumPadroes());
    for (int32_t p = 0; p < treinamento.ObtemNumPadroes(); ++p)
        treinamento.ObtemPadrao(p, padroes[p]);
    FonteAleatoria fonte(semente);
    SessaoAtual.AcrescentaAoTeste(GeraVariantes(padroes, k, m, fonte),
                                  rede->ObtemIdentificacao() + " Teste");
    return resultado;
}

ResultadoComando EstadoPrograma::TestaConjunto(ResultadoConjunto& resultado) const {
    ResultadoComando comando;
    comando.Recusa =
        RecusaTestarConjunto(SessaoAtual.ObtemRede(), SessaoAtual.ObtemConjuntoTeste());
    if (!comando.Recusado())
        resultado = *::TestaConjunto(LeituraExata(SessaoAtual.ObtemRede()->MontaPesos()),
                                     SessaoAtual.ObtemConjuntoTeste()->ObtemDesenhos());
    return comando;
}
