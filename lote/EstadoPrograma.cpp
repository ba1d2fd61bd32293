/*
 * Carries out the commands of one program state on its session. Commands with a precondition ask a
 * rule function for a refusal first and act only when none comes back. A training run is built
 * apart from the state: ComecaTreino copies the panel and the run's description into a
 * TreinoEmCurso, the session trains while the observers fill that object, and ConcluiTreino moves
 * the panel and the curve back. An exception during training therefore leaves the state's own
 * panel, curve and label as they were. Treina does this for one state, TreinaJuntos for several at
 * once.
 */
#include "lote/EstadoPrograma.h"

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/TesteConjunto.h"
#include "comandos/TreinoSessao.h"
#include "comandos/Variantes.h"
#include "learning/RotulosExecucoes.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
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

    // The report of the last round, all zero before the first.
    const ProgressoTreinamento& ObtemUltimoProgresso() const { return UltimoProgresso; }

    // Writes the texts of the last finished round, if any, into the panel, the mean error with
    // the decimal separator `separador`.
    void EscreveTextos(char separador) {
        // Round 0 means that no round was reported; the panel then keeps the texts it was copied
        // with from the run before.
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
    // Asked only when the name has passed, since assigning this verdict unconditionally would
    // erase the refusal of the name.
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
    // ObtemRede gives null before the first network, so this dereference relies on the rule above
    // having refused that case. The two methods below depend on their rules in the same way.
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

// Holds what one run writes while it is under way. Observador keeps a reference to the Painel
// beside it, so a copied or moved object would go on writing to the old one's panel; handing it
// round in a unique_ptr keeps it at one address.
struct EstadoPrograma::TreinoEmCurso {
    TreinoEmCurso(const PainelTreinamento& anterior, DescricaoExecucao descricao)
        : Painel(anterior), Descricao(std::move(descricao)) {
        // Only the bar and the two stop flags start afresh. The error box and the hint copied from
        // the previous run stay until EscreveTextos replaces them, and Maximo waits for
        // IniciaTreinamento.
        Painel.Posicao = 0;
        Painel.TaxaAlcancada = false;
        Painel.Interrompido = false;
        Observadores.Adiciona(Observador);
        Observadores.Adiciona(Curva);
    }

    PainelTreinamento Painel;             // the panel during the run; a failed one leaves the old
    ObservadorPainel Observador{Painel};  // writes Painel
    CurvaErro Curva;                      // every round of the run
    ListaObservadores Observadores;       // the two above, and the terminal's view when given
    DescricaoExecucao Descricao;          // the run's, taken before it changes the weights
};

std::unique_ptr<EstadoPrograma::TreinoEmCurso> EstadoPrograma::ComecaTreino(
    ObservadorTreinamento* mostrador) const {
    auto treino = std::make_unique<TreinoEmCurso>(Painel, SessaoAtual.DescreveExecucao());
    if (mostrador) treino->Observadores.Adiciona(*mostrador);
    return treino;
}

void EstadoPrograma::ConcluiTreino(TreinoEmCurso& treino) {
    // Has to precede the move of the panel, because Observador writes its texts into
    // treino.Painel.
    treino.Observador.EscreveTextos(Separador);
    Painel = std::move(treino.Painel);
    Curva = std::move(treino.Curva);
    // Painel is already the finished run's here, so Posicao counts its rounds. A run interrupted
    // after round 120 of 300 puts 120 both in the round count and in InterrompidaEm; one that was
    // not interrupted leaves the latter empty.
    IdentidadeExecucao identidade{treino.Descricao, Painel.Posicao, std::nullopt};
    if (Painel.Interrompido) identidade.InterrompidaEm = Painel.Posicao;
    RotuloCurva = RotuloCompleto(identidade, Separador);
}

// Checks every refusal before anything is prepared, then takes one of two ways. A precision other
// than Exata trains through the session directly and reads the test set once afterwards; Exata
// goes through a TreinoDaSessao, which can report test points during the run. Both ways end in
// ConcluiTreino and replace Resumo whole, so no value of an earlier run's summary lingers.
ResultadoComando EstadoPrograma::Treina(ObservadorTreinamento* mostrador,
                                        const PedidoInterrupcao* interrupcao) {
    ResultadoComando resultado;
    resultado.Recusa = RecusaTreinar(SessaoAtual.ObtemRede());
    if (!resultado.Recusado()) resultado.Recusa = RecusaPrecisaoDoTreino(SessaoAtual);
    // A test set matters to this check only when a patience was set; without one the run may start
    // with no test set.
    if (!resultado.Recusado() && SessaoAtual.ObtemPaciencia())
        resultado.Recusa = RecusaPararPeloTeste(SessaoAtual.ObtemConjuntoTeste());
    if (resultado.Recusado()) return resultado;
    const std::unique_ptr<TreinoEmCurso> treino = ComecaTreino(mostrador);
    if (SessaoAtual.ObtemPrecisao() != Precisao::Exata) {
        SessaoAtual.Treina(treino->Observadores, interrupcao);
        ConcluiTreino(*treino);
        Resumo = {};
        // The double trainer hands no weights out during the run: a test set is read once, with
        // the weights the run left.
        const std::shared_ptr<const ConjuntoTeste> conjunto =
            SessaoAtual.CompartilhaConjuntoTeste();
        // A missing or empty test set leaves Teste and Melhor without a value. The shared pointer
        // keeps the set alive while it is read.
        if (conjunto && !conjunto->ObtemDesenhos().empty()) {
            // The leading :: picks the free function; the bare name would find the member
            // TestaConjunto, which hides it here.
            const ResultadoConjunto lido = *::TestaConjunto(
                LeituraExata(SessaoAtual.RedeCorrente().MontaPesos()), conjunto->ObtemDesenhos());
            // ConcluiTreino has already run, so Painel.Posicao is the last round of this run and
            // not of the one before.
            const PontoTeste ponto{Painel.Posicao, static_cast<double>(lido.ErroMedio),
                                   static_cast<double>(lido.Acerto())};
            Resumo.Teste = Resumo.Melhor = ponto;
            Resumo.SoNaUltima = true;
        }
        return resultado;
    }
    // The callback below keeps this reference into *treino, so every test point has to arrive
    // before ConcluiTreino moves the curve out.
    CurvaErro& curva = treino->Curva;
    TreinoDaSessao daSessao(SessaoAtual,
                            [&curva](const PontoTeste& ponto) { curva.AcrescentaTeste(ponto); });
    daSessao.Executa(treino->Observadores, interrupcao);
    // Gathered in a local and stored at the very end, so an exception on the way leaves the
    // previous summary in place. Without a test observer only the noise is filled in.
    ResumoTreino resumo;
    resumo.Ruido = daSessao.ObtemRuido();
    if (const ObservadorTeste* teste = daSessao.ObtemTeste()) {
        resumo.Intervalo = teste->ObtemIntervalo();
        resumo.Paciencia = teste->ObtemPaciencia();
        resumo.Teste = daSessao.TesteDosPesos();
        resumo.Melhor = teste->ObtemMelhor();
        resumo.ParouSemMelhora = teste->ParouSemMelhora();
    }
    daSessao.Conclui(SessaoAtual);
    const ProgressoTreinamento ultimo = treino->Observador.ObtemUltimoProgresso();
    ConcluiTreino(*treino);
    // ConcluiTreino replaces the whole panel, hint included, so this hint must be written after
    // it. When no round finished, the hint carried over from the previous run remains.
    if (ultimo.Rodada > 0) Painel.Dica = daSessao.Dica(ultimo);
    Resumo = resumo;
    return resultado;
}

// Index i stands for the same run in estados, treinos, sessoes, observadores and feitas, so the
// lists must grow together. The preparing loop only reads the states: a refusal found at the third
// one throws before any of them has trained.
std::vector<bool> EstadoPrograma::TreinaJuntos(std::span<EstadoPrograma* const> estados,
                                               const PedidoInterrupcao* interrupcao,
                                               const PedidoInterrupcao* semNovas) {
    std::vector<std::unique_ptr<TreinoEmCurso>> treinos;
    std::vector<Sessao*> sessoes;
    std::vector<ObservadorTreinamento*> observadores;
    for (EstadoPrograma* estado : estados) {
        if (const auto recusa = RecusaTreinar(estado->SessaoAtual.ObtemRede()))
            throw ErroPrecondicao(*recusa);
        treinos.push_back(estado->ComecaTreino(nullptr));
        sessoes.push_back(&estado->SessaoAtual);
        // This address stays valid while treinos grows, because the vector moves the unique_ptr
        // and not the object it owns.
        observadores.push_back(&treinos.back()->Observadores);
    }
    const std::vector<bool> feitas =
        Sessao::TreinaJuntas(sessoes, observadores, interrupcao, semNovas);
    // A run that was not made is dropped with its TreinoEmCurso, and its state keeps the old
    // panel, curve and label.
    for (std::size_t i = 0; i < estados.size(); ++i)
        if (feitas[i]) estados[i]->ConcluiTreino(*treinos[i]);
    return feitas;
}

ResultadoComando EstadoPrograma::SalvaCurva(const std::string& nomeArquivo) const {
    ResultadoComando resultado;
    // ConcluiTreino is what sets the label, so an empty one means that no run has been concluded
    // on this state.
    if (!RotuloCurva) {
        resultado.Recusa = "Nenhum treinamento foi feito: não há curva de erro para gravar";
        return resultado;
    }
    TabelaCsv tabela(nomeArquivo, Separador);
    // The column points into Curva instead of copying it, and a null second pointer stands for a
    // curve without test points. The span below passes this single object as a list of one.
    const ColunaCsv coluna{*RotuloCurva, &Curva.ObtemValores(),
                           Curva.ObtemTeste().empty() ? nullptr : &Curva.ObtemTeste()};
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
    // Reached only after the rule has accepted the network, on which both dereferences rely. For a
    // network named "Letras" the name passed along is "Letras Teste".
    SessaoAtual.AcrescentaAoTeste(GeraVariantesDosPadroes(*rede->ObtemTreinamento(), k, m, semente),
                                  rede->ObtemIdentificacao() + " Teste");
    return resultado;
}

// The return value tells only whether the command was refused; the reading itself goes into
// `resultado`, which a refusal leaves untouched.
ResultadoComando EstadoPrograma::TestaConjunto(ResultadoConjunto& resultado) const {
    ResultadoComando comando;
    comando.Recusa =
        RecusaTestarConjunto(SessaoAtual.ObtemRede(), SessaoAtual.ObtemConjuntoTeste());
    if (!comando.Recusado())
        resultado = *::TestaConjunto(LeituraExata(SessaoAtual.ObtemRede()->MontaPesos()),
                                     SessaoAtual.ObtemConjuntoTeste()->ObtemDesenhos());
    return comando;
}
