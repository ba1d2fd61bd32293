/*
 * Carries out the steps of a command line one after another on a single program state and reports
 * each as text for a person and as a JSON object. A row of the constant table joins a step's name
 * to a reader, which turns its arguments into a Passo, and to a runner, which acts on the state
 * and fills a RelatorioPasso. ExecutaSequencia builds the state, hands the steps to ExecutaPasso
 * and writes the reports; ExecutaPasso turns thrown file and program errors into refusals. What
 * one step leaves in the state is what the next one finds, so the order counts: a network, then
 * its training parameters, then its patterns, then training or testing.
 */
#include "lote/Passos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTeste.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/MapaPesos.h"
#include "comandos/RegrasComandos.h"
#include "comandos/TesteConjunto.h"
#include "comandos/Variantes.h"
#include "learning/UnitClasseClassificacao.h"
#include "lote/BarraProgresso.h"
#include "lote/Interrupcao.h"
#include "lote/TextoSimples.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

TNosPorCamada NosDaRede(const Rede& rede) { return rede.ObtemNosPorCamada(); }

std::string Aspas(const std::string& texto) { return "\"" + texto + "\""; }

// The singular is for exactly 1: K = 0 reads "0 células trocadas" and K = 2 "2 células trocadas".
std::string TextoTrocadas(int32_t k) {
    return FormataInteiro(k) + (k == 1 ? " célula trocada" : " células trocadas");
}

// Fills `relatorio` for a refused command; true when it was refused.
bool Recusou(const ResultadoComando& resultado, RelatorioPasso& relatorio) {
    // An accepted command leaves the report as it was, so a runner can test with this and then go
    // on filling the same report.
    if (!resultado.Recusado()) return false;
    relatorio.Recusa = resultado.Recusa;
    return true;
}

void LeCriaRede(ArgumentosPasso& argumentos, Passo& passo) {
    // The two reads follow the order of the command line, ID and then CAMADAS; swapping them would
    // swap the arguments.
    passo.Identificacao = argumentos.Obrigatorio("a identificação da rede e das camadas");
    passo.Camadas = LeCamadas(argumentos.Obrigatorio("as camadas ocultas (10 ou 20,7,3)"));
}

void CriaRede(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    if (Recusou(estado.CriaRede(passo.Identificacao, passo.Camadas), relatorio)) return;
    // The passo holds the hidden layers alone, so the counts reported are read back from the
    // network just made. The pointer is dereferenced without a test because a refused creation has
    // already returned.
    const TNosPorCamada nos = NosDaRede(*estado.ObtemRede());
    relatorio.Json.Texto("identificacao", passo.Identificacao).Inteiros("nos_por_camada", nos);
    relatorio.Texto = "Rede " + Aspas(passo.Identificacao) + " criada: " + TextoNosPorCamada(nos) +
                      ", com pesos aleatórios.\n";
}

// The one argument of the steps that load or save a file: its name.
void LeArquivo(ArgumentosPasso& argumentos, Passo& passo) {
    passo.Arquivo = argumentos.Obrigatorio("o nome do arquivo");
}

// The same for a load, whose file may be standard input.
void LeArquivoParaCarregar(ArgumentosPasso& argumentos, Passo& passo) {
    LeArquivo(argumentos, passo);
    // Set for the load steps alone. The save steps use LeArquivo directly, so for them "-" is a
    // file name like another and goes through the checks of Salva.
    passo.LeEntradaPadrao = passo.Arquivo == "-";
}

// The file a load step reads: "-" is standard input, and a name that does not exist is tried with
// the step's extension, which the save steps force ("R1" reads R1.Rede).
ArquivoEntrada AbreParaCarregar(const Passo& passo, const std::string& extensao) {
    // The flag is looked at before the name, so no file called "-" is looked for and no extension
    // is tried on it.
    if (passo.LeEntradaPadrao) {
        // Reading a terminal would wait with no sign of why.
        if (isatty(STDIN_FILENO))
            throw ErroArquivo("-", 0,
                              "A entrada padrão é um terminal; passe o arquivo por ela, como em "
                              "\"lumivarta-lote " +
                                  std::string(passo.Definicao->Nome) + " - < R1" + extensao +
                                  "\".");
        return ArquivoEntrada::AbreEntradaPadrao();
    }
    const std::string comExtensao = ComExtensao(passo.Arquivo, extensao);
    struct stat estado {};
    // The order of the tests matters: errno is read right after the first stat fails, before the
    // second can overwrite it. With "R1" absent and R1.Rede present, R1.Rede is opened; if a file
    // "R1" exists, it wins. A failure other than a missing file, such as a denied directory, does
    // not divert to the other name: the name as typed is opened and the error is about that one.
    if (comExtensao != passo.Arquivo && ::stat(passo.Arquivo.c_str(), &estado) != 0 &&
        errno == ENOENT && ::stat(comExtensao.c_str(), &estado) == 0)
        return ArquivoEntrada::Abre(comExtensao);
    return ArquivoEntrada::Abre(passo.Arquivo);
}

void CarregaRede(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    ArquivoEntrada arquivo = AbreParaCarregar(passo, ".Rede");
    // Copied out here because the next statement moves the file into the reader, after which it
    // must not be asked for its name.
    const std::string nome = arquivo.ObtemNomeArquivo();
    // The whole file is read into a description before the state is touched, so an exception from
    // a malformed file leaves the current network in place.
    const DescricaoRede descricao = LeRede(std::move(arquivo));
    if (Recusou(estado.CarregaRede(descricao), relatorio)) return;
    relatorio.Json.Texto("arquivo", nome)
        .Texto("identificacao", descricao.Identificacao)
        .Inteiros("nos_por_camada", descricao.NosPorCamada);
    relatorio.Texto = "Rede " + Aspas(descricao.Identificacao) + " carregada de " + nome + ": " +
                      TextoNosPorCamada(descricao.NosPorCamada) + ".\n";
}

// The window checks before its file dialog opens, so a refused load touches no file.
void CarregaTreino(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    // The same kind of check comes again inside the command at the end of the load; this early one
    // keeps a missing network from being hidden behind an error about the file, and standard input
    // from being consumed for nothing.
    relatorio.Recusa = RecusaCarregarTreino(estado.ObtemRede());
    if (relatorio.Recusa) return;
    ArquivoEntrada arquivo = AbreParaCarregar(passo, ".Treino");
    const std::string nome = arquivo.ObtemNomeArquivo();
    const DescricaoTreino treino = LeTreino(std::move(arquivo));
    if (Recusou(estado.CarregaTreino(treino), relatorio)) return;
    relatorio.Json.Texto("arquivo", nome)
        .Inteiro("num_padroes", treino.NumPadroes)
        .Real("momento", treino.Momento)
        .Real("aprendizado", treino.Aprendizado)
        .Real("taxa_erro", treino.TaxaErro)
        .Inteiro("num_rodadas", treino.NumRodadas);
    const char s = estado.ObtemSeparador();
    // An error rate of exactly 0 is shown to a person as "desativada" and any other as a
    // percentage, while the JSON object carries the plain number in both cases.
    relatorio.Texto = "Treinamento carregado de " + nome + ": " +
                      FormataInteiro(treino.NumPadroes) + " padrões, momento " +
                      FormataGeral(treino.Momento, s) + ", aprendizado " +
                      FormataGeral(treino.Aprendizado, s) + ", taxa de erro " +
                      (treino.TaxaErro == 0 ? std::string("desativada")
                                            : FormataGeral(treino.TaxaErro, s) + "%") +
                      ", " + FormataInteiro(treino.NumRodadas) + " rodadas.\n";
}

void CarregaPadroes(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    // Asked before the file is opened, as in CarregaTreino. Getting past the refusals is also what
    // allows the training object to be dereferenced below.
    relatorio.Recusa = RecusaCarregarPadroes(estado.ObtemRede());
    if (relatorio.Recusa) return;
    ArquivoEntrada arquivo = AbreParaCarregar(passo, ".Padrao");
    const std::string nome = arquivo.ObtemNomeArquivo();
    const DescricaoPadroes padroes = LePadroes(std::move(arquivo));
    const ResultadoComando resultado = estado.CarregaPadroes(padroes);
    if (Recusou(resultado, relatorio)) return;
    // The file may hold more patterns than the training has places for, or fewer: 16 in the file
    // and 10 in the training give 10 used, 8 in the file and 10 in the training give 8.
    const int32_t usados =
        std::min(padroes.NumPadroes, estado.ObtemRede()->ObtemTreinamento()->ObtemNumPadroes());
    // The network answers this, after the load, instead of a comparison of the two counts:
    // `usados` speaks only of this file, the answer of the state as it now stands.
    const bool todos = TodosPadroesAssociados(estado.ObtemRede());
    relatorio.Json.Texto("arquivo", nome)
        .Inteiro("padroes_no_arquivo", padroes.NumPadroes)
        .Inteiro("padroes_usados", usados)
        .Booleano("todos_associados", todos);
    // A warning is not a refusal: the patterns are loaded and the step succeeds. The warning
    // starts the text and the result is appended to it below, so that later line has to add and
    // not assign.
    if (resultado.Aviso) {
        relatorio.Json.Texto("aviso", *resultado.Aviso);
        relatorio.Texto = "Aviso: " + *resultado.Aviso + "\n";
    }
    relatorio.Texto += FormataInteiro(usados) + " padrões carregados de " + nome + ". " +
                       (todos ? "Todos os padrões estão associados.\n"
                              : std::string(MensagemPadroesNaoAssociados) + ".\n");
}

// Steps that take no argument.
void LeNada(ArgumentosPasso&, Passo&) {}

// What a run added to the plain algorithm, in its report; nothing when it added nothing, so that
// the report of a plain run stays as it was.
void AcrescentaResumoDoTreino(const ResumoTreino& resumo, char s, RelatorioPasso& relatorio) {
    // The noise is reported apart from the test figures, so a run with noise and no test set still
    // gets these lines, and one with neither leaves the report untouched.
    if (resumo.Ruido.Ligado()) {
        relatorio.Json.Inteiro("ruido", resumo.Ruido.Celulas)
            .Inteiro("semente_ruido", resumo.Ruido.Semente);
        relatorio.Texto += "Ruído: " + TextoTrocadas(resumo.Ruido.Celulas) +
                           " em cada apresentação, semente do ruído " +
                           FormataInteiro(resumo.Ruido.Semente) + ".\n";
    }
    // There was a single measurement, so the round of the weights and the round of the lowest
    // error are the same and both keys get it. `Teste` is dereferenced untested: a summary with
    // SoNaUltima set has to carry a measurement. This case must return before the part below,
    // which describes measurements made at an interval.
    if (resumo.SoNaUltima) {
        relatorio.Json.Real("erro_teste", resumo.Teste->Erro)
            .Real("acerto_teste", resumo.Teste->Acerto)
            .Inteiro("rodada_pesos_teste", resumo.Teste->Rodada)
            .Inteiro("rodada_menor_erro_teste", resumo.Teste->Rodada);
        relatorio.Texto += "Teste: erro " + FormataGeral(resumo.Teste->Erro, s) + ", acerto " +
                           TextoPercentual(resumo.Teste->Acerto, s) + " com os pesos da rodada " +
                           FormataInteiro(resumo.Teste->Rodada) +
                           " (em precisão dupla, medido só na última rodada).\n";
        return;
    }
    // Without an interval no test error was followed during the run, and the report ends with the
    // noise, if there was one.
    if (!resumo.Intervalo) return;
    relatorio.Json.Inteiro("intervalo_teste", *resumo.Intervalo);
    // The two keys about patience come together or not at all, so a reader can take their absence
    // to mean that no patience was set.
    if (resumo.Paciencia)
        relatorio.Json.Inteiro("paciencia", *resumo.Paciencia)
            .Booleano("parou_sem_melhora", resumo.ParouSemMelhora);
    // An interval was set but nothing was measured. The keys are written as null, which tells this
    // case from a run that had no interval, where they are absent.
    if (!resumo.Teste) {
        relatorio.Json.Nulo("erro_teste").Nulo("acerto_teste").Nulo("rodada_menor_erro_teste");
        return;
    }
    // Two rounds are reported because they can differ: the error and the share right belong to the
    // weights of `Teste`, while `Melhor` tells where the test error was lowest. For example, the
    // figures may come from the weights of round 500 while the lowest error was at round 320.
    relatorio.Json.Real("erro_teste", resumo.Teste->Erro)
        .Real("acerto_teste", resumo.Teste->Acerto)
        .Inteiro("rodada_pesos_teste", resumo.Teste->Rodada)
        .Inteiro("rodada_menor_erro_teste", resumo.Melhor->Rodada);
    relatorio.Texto += "Teste: erro " + FormataGeral(resumo.Teste->Erro, s) + ", acerto " +
                       TextoPercentual(resumo.Teste->Acerto, s) + " com os pesos da rodada " +
                       FormataInteiro(resumo.Teste->Rodada) + " (medido a cada " +
                       FormataInteiro(*resumo.Intervalo) +
                       (*resumo.Intervalo == 1 ? " rodada" : " rodadas") +
                       " e na última; menor erro de teste na rodada " +
                       FormataInteiro(resumo.Melhor->Rodada) + ").\n";
}

void Treina(ContextoPasso& contexto, const Passo&, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    // The observer may be null: ExecutaSequencia passes none when its error stream is not a
    // terminal. The interruption request lets a signal end the run after its round, and the report
    // then says so in "interrompido" instead of turning into a refusal.
    if (Recusou(estado.Treina(contexto.Mostrador, contexto.Interrupcao), relatorio)) return;
    const PainelTreinamento& painel = estado.ObtemPainel();
    // "posicao" and "rodadas" are the same number under two keys, the first next to the bar's
    // maximum and the second as a plain count of rounds.
    relatorio.Json.Texto("erro_medio", painel.TextoErroMedio)
        .Texto("dica", painel.Dica)
        .Inteiro("posicao", painel.Posicao)
        .Inteiro("maximo", painel.Maximo)
        .Inteiro("rodadas", painel.Posicao)
        .Booleano("taxa_alcancada", painel.TaxaAlcancada)
        .Booleano("interrompido", painel.Interrompido)
        .Inteiro("comprimento_curva",
                 static_cast<int64_t>(estado.ObtemCurva().ObtemValores().size()));
    // The number in the panel counts only when TemErroMedio is set; otherwise the key is still
    // present, as null, so that a leftover value is not taken for a result.
    if (painel.TemErroMedio)
        relatorio.Json.Real("erro_medio_valor", painel.ErroMedio);
    else
        relatorio.Json.Nulo("erro_medio_valor");
    relatorio.Json.Texto("precisao", NomeDaPrecisao(estado.ObtemPrecisao()));
    // An exact run's line is the one it always was; a double one says so.
    const std::string treinamento = estado.ObtemPrecisao() == Precisao::Dupla
                                        ? "Treinamento em precisão dupla: "
                                        : "Treinamento: ";
    if (painel.Posicao == 0)
        relatorio.Texto = treinamento + "nenhuma rodada (0 rodadas pedidas).\n";
    else
        relatorio.Texto =
            treinamento + painel.Dica + " rodadas, erro médio " + painel.TextoErroMedio + ".\n";
    // Comes last because it appends to the text, which the branches above assign; called earlier,
    // its lines would be lost.
    AcrescentaResumoDoTreino(estado.ObtemResumo(), estado.ObtemSeparador(), relatorio);
}

void LeClassifica(ArgumentosPasso& argumentos, Passo& passo) {
    passo.Entrada = LeDesenho(argumentos.Obrigatorio("o desenho (+1-1-1+1/...)"));
}

void Classifica(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    // The command leaves its outputs in the network, and ObtemResultado below reads them from
    // there, so nothing that changes the network may come between the two.
    if (Recusou(estado.Classifica(passo.Entrada), relatorio)) return;
    std::string binario, hexa;
    int32_t decimal = 0;
    TArrayDouble saidas;
    estado.ObtemRede()->ObtemResultado(binario, hexa, decimal, saidas);
    const char s = estado.ObtemSeparador();
    std::vector<std::string> legendas, dicas;
    for (std::size_t i = 0; i < saidas.size(); ++i) {
        // Captions number the outputs from 1, the index counts from 0: saidas[0] gets the caption
        // of output 1.
        legendas.push_back(LegendaSaida(static_cast<int>(i) + 1, saidas[i], s));
        dicas.push_back(DicaSaida(saidas[i], s));
    }
    // The decimal value goes out as a JSON string, like the binary and hexadecimal readings beside
    // it; only the raw outputs are numbers.
    relatorio.Json.Texto("decimal", FormataInteiro(decimal))
        .Texto("binario", binario)
        .Texto("hexa", hexa)
        .Textos("legendas", legendas)
        .Textos("dicas", dicas)
        .Reais("saidas", std::vector<long double>(saidas.begin(), saidas.end()));
    relatorio.Texto =
        "Decimal: " + FormataInteiro(decimal) + "  Binário: " + binario + "  Hexa: " + hexa + "\n";
    // The separator goes before each caption but the first, which keeps the line free of trailing
    // blanks.
    for (std::size_t i = 0; i < legendas.size(); ++i)
        relatorio.Texto += (i > 0 ? "  " : "") + legendas[i];
    relatorio.Texto += "\n";
}

// Pads on the left, so columns are aligned right: "190" in a width of 5 becomes two blanks and
// "190". A text that already fills the width is returned whole, never cut, and this test also
// keeps the unsigned subtraction from wrapping round. The width counts bytes, so an accented
// letter would take two places.
std::string Alinha(const std::string& texto, std::size_t largura) {
    return texto.size() >= largura ? texto : std::string(largura - texto.size(), ' ') + texto;
}

std::string TextoDoTeste(const ResultadoTeste& teste, char separador) {
    const std::string trocadas = TextoTrocadas(teste.K);
    std::string texto = "Padrão  Lido  Certo";
    // With K = 0 there are no variants to count, so the heading, the rows and the closing line all
    // leave that part out; the three tests have to agree or the columns no longer match the
    // heading.
    if (teste.K > 0) texto += "  Com " + trocadas;
    texto += "\n";
    for (const ResultadoPadrao& padrao : teste.Padroes) {
        // The widths of 6 and 4 are those of the words "Padrão" and "Lido" in the heading;
        // changing a heading means changing the width here.
        texto += Alinha(FormataInteiro(padrao.Indice), 6) + "  " + Alinha(padrao.Hexa, 4) + "  " +
                 (padrao.Certo ? "sim  " : "não  ");
        if (teste.K > 0)
            texto += "  " + FormataInteiro(padrao.VariantesCertas) + " de " +
                     FormataInteiro(padrao.Variantes);
        texto += "\n";
    }
    texto += "Padrões certos: " + FormataInteiro(teste.PadroesCertos) + " de " +
             FormataInteiro(static_cast<int64_t>(teste.Padroes.size())) + ".";
    if (teste.K > 0)
        texto += " Acerto com " + trocadas + ": " + TextoPercentual(teste.TaxaAcerto(), separador) +
                 " (" + FormataInteiro(teste.VariantesCertas) + " de " +
                 FormataInteiro(teste.Variantes) + ").";
    return texto + "\n";
}

// The confusion matrix, one line for each of its first `linhas` rows (the stored patterns, or the
// 16 digits of a test set), "." for no drawing: compact enough for a terminal's 80 columns even
// with 1140 variants a pattern.
std::string TextoDaMatriz(const MatrizConfusao& matriz, std::size_t linhas) {
    // `linhas` must not exceed the number of rows of the matrix, which is indexed without a check.
    // The callers pass the number of stored patterns or NumDigitos. The columns are not shortened
    // with the rows, as a pattern may be read as a digit that is not stored.
    std::string texto = "Matriz de confusão (linha: desenhado, coluna: lido):\n    ";
    for (int32_t l = 0; l < NumDigitos; ++l) texto += Alinha(FormataHexa(l, 1), 5);
    texto += "\n";
    for (std::size_t d = 0; d < linhas; ++d) {
        texto += Alinha(FormataHexa(static_cast<int64_t>(d), 1), 4);
        for (const int64_t contagem : matriz[d])
            texto += Alinha(contagem == 0 ? "." : FormataInteiro(contagem), 5);
        texto += "\n";
    }
    return texto;
}

// Every row goes into the JSON object, even where the text of `testar` shows only those of the
// stored patterns; a row of zeros there stands for a digit that was not drawn.
std::vector<std::vector<int64_t>> LinhasDaMatriz(const MatrizConfusao& matriz) {
    std::vector<std::vector<int64_t>> linhas;
    for (const auto& linha : matriz) linhas.emplace_back(linha.begin(), linha.end());
    return linhas;
}

void LeTesta(ArgumentosPasso& argumentos, Passo& passo) {
    const std::optional<std::string> faixa = argumentos.FaixaOpcional();
    // Without an argument the passo keeps the K and KMaximo it was created with.
    if (!faixa) return;
    const std::size_t traco = faixa->find('-');
    const std::string oQue = "o número de células trocadas de testar";
    // Without a hyphen `traco` is npos and substr takes the whole text, so one line serves both
    // forms: "2" gives K = 2, and "0-10" gives K = 0 here and KMaximo = 10 below. For the single
    // form KMaximo is left alone, and Testa tells the forms apart by whether it is negative.
    passo.K = LeNumero(faixa->substr(0, traco), 0, NosEntrada, oQue);
    if (traco == std::string::npos) return;
    passo.KMaximo = LeNumero(faixa->substr(traco + 1), 0, NosEntrada, oQue);
    // Equal ends are accepted: "3-3" is a range of one level and gives the table of a range, not
    // the detailed report of "3".
    if (passo.KMaximo < passo.K)
        throw ErroUso("a faixa de testar \"" + *faixa +
                      "\" está invertida: o primeiro número deve "
                      "ser o menor");
}

// testar A-B: the share read right at each K from A to B, every variant up to MaximoKCompleto and
// a sample beyond.
void TestaFaixa(const EstadoPrograma& estado, const Passo& passo, RelatorioPasso& relatorio) {
    // Both ends belong to the range: "0-10" makes eleven levels.
    std::vector<int32_t> ks;
    for (int32_t k = passo.K; k <= passo.KMaximo; ++k) ks.push_back(k);
    // The results are taken into a vector of their own because the object returned by the call
    // ends with this statement, while the loop below refers to its elements.
    const std::vector<ResultadoTeste> testes =
        *TestaNiveis(CopiaAmostra(*estado.ObtemRede()), ks, passo.Amostras);
    const char s = estado.ObtemSeparador();
    std::vector<ObjetoJson> niveis;
    std::string texto = " K  Variantes     Certas   Acerto\n";
    for (const ResultadoTeste& teste : testes) {
        ObjetoJson nivel;
        nivel.Inteiro("k", teste.K)
            .Booleano("amostrado", teste.Amostrado)
            .Inteiro("variantes", teste.DesenhosLidos())
            .Inteiro("variantes_certas", teste.DesenhosCertos())
            .Real("taxa_acerto", teste.TaxaAcerto())
            .Inteiro("padroes_certos", teste.PadroesCertos);
        niveis.push_back(std::move(nivel));
        // The widths 2, 11, 11 and 9 are those of the heading's columns counted with the blanks
        // before them, so "  Variantes" is 11 wide. A remark after the last column marks the
        // stored patterns at K = 0 and the sampled levels; a row without one was read in full.
        texto += Alinha(FormataInteiro(teste.K), 2) +
                 Alinha(FormataInteiro(teste.DesenhosLidos()), 11) +
                 Alinha(FormataInteiro(teste.DesenhosCertos()), 11) +
                 Alinha(TextoPercentual(teste.TaxaAcerto(), s), 9) +
                 (teste.K == 0      ? "  (os padrões guardados)"
                  : teste.Amostrado ? "  (amostra)"
                                    : "") +
                 "\n";
    }
    relatorio.Json.Inteiro("k_minimo", passo.K)
        .Inteiro("k_maximo", passo.KMaximo)
        .Inteiro("amostras", passo.Amostras)
        .Inteiro("semente_amostras", SementeAmostras)
        .Objetos("niveis", niveis);
    relatorio.Texto = "Acerto por número de células trocadas: todas as variantes até " +
                      FormataInteiro(MaximoKCompleto) + "; acima, " +
                      FormataInteiro(passo.Amostras) + " de cada padrão (amostra da semente " +
                      FormataInteiro(SementeAmostras) + " + K).\n" + texto;
}

void Testa(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    // Testing needs what training needs, so it borrows that command's refusal. Both forms of the
    // step go through it before the network is dereferenced.
    relatorio.Recusa = RecusaTreinar(estado.ObtemRede());
    if (relatorio.Recusa) return;
    // LeTesta sets KMaximo only for a range, so a value of 0 or more picks the table of levels,
    // "0-0" included.
    if (passo.KMaximo >= 0) {
        TestaFaixa(estado, passo, relatorio);
        return;
    }
    const ResultadoTeste teste = TestaPadroes(*estado.ObtemRede(), passo.K);
    relatorio.Json.Inteiro("k", teste.K);
    AcrescentaTeste(relatorio.Json, teste);
    relatorio.Json.Linhas("matriz", LinhasDaMatriz(teste.Matriz));
    // The matrix is printed with as many rows as there are stored patterns, since the rows after
    // them have nothing drawn.
    relatorio.Texto = TextoDoTeste(teste, estado.ObtemSeparador()) +
                      TextoDaMatriz(teste.Matriz, teste.Padroes.size());
}

// carregar-teste F: the test set of F replaces the session's.
void CarregaTeste(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    // Unlike the loads of parameters and patterns, this one asks nothing of the network before
    // opening the file; a refusal can come only from the command, once the file has been read.
    ArquivoEntrada arquivo = AbreParaCarregar(passo, ".Teste");
    const std::string nome = arquivo.ObtemNomeArquivo();
    const DescricaoTeste teste = LeTeste(std::move(arquivo));
    if (Recusou(estado.CarregaTeste(teste), relatorio)) return;
    // The session's own set is described, not the description read from the file. The dereference
    // relies on an accepted load having left a set there.
    const ConjuntoTeste& conjunto = *estado.ObtemSessao().ObtemConjuntoTeste();
    const auto porDigito = conjunto.ContaPorDigito();
    relatorio.Json.Texto("arquivo", nome)
        .Texto("identificacao", conjunto.ObtemIdentificacao())
        .Inteiro("desenhos", static_cast<int64_t>(conjunto.ObtemDesenhos().size()));
    // The call takes a table, so the counts go in as its single row. The step that reads the test
    // set uses the same key for a list of objects, so a consumer has to look at the step's name
    // first.
    relatorio.Json.Linhas("por_digito", {std::vector<int64_t>(porDigito.begin(), porDigito.end())});
    relatorio.Texto = "Conjunto de teste " + Aspas(conjunto.ObtemIdentificacao()) +
                      " carregado de " + nome + ": " +
                      FormataInteiro(static_cast<int64_t>(conjunto.ObtemDesenhos().size())) +
                      " desenhos.\n";
}

void LeGeraTeste(ArgumentosPasso& argumentos, Passo& passo) {
    // K may be 0, which asks for the stored patterns unchanged, but M starts at 1.
    passo.K = LeNumero(argumentos.Obrigatorio("o número de células trocadas K"), 0, NosEntrada,
                       "o K de gerar-teste");
    passo.M = LeNumero(argumentos.Obrigatorio("o número de variantes M de cada padrão"), 1,
                       MaximoDesenhosTeste, "o M de gerar-teste");
}

// gerar-teste K M: variants of the stored patterns, from the seed of --semente.
void GeraTeste(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    EstadoPrograma& estado = contexto.Estado;
    // Taken from the session's source and not from the options, so the report names the seed used
    // even when none was given on the command line.
    const uint32_t semente = estado.ObtemSessao().ObtemFontePesos().ObtemFonte()->ObtemSemente();
    // The size is noted before the command because the variants are added to the set already
    // there; with no set yet it counts as 0.
    const std::size_t antes =
        estado.ObtemSessao().ObtemConjuntoTeste()
            ? estado.ObtemSessao().ObtemConjuntoTeste()->ObtemDesenhos().size()
            : 0;
    if (Recusou(estado.GeraTeste(passo.K, passo.M, semente), relatorio)) return;
    const auto desenhos =
        static_cast<int64_t>(estado.ObtemSessao().ObtemConjuntoTeste()->ObtemDesenhos().size());
    // The number added is the difference of the two sizes: a set that goes from 160 to 320
    // drawings gained 160.
    const int64_t acrescentados = desenhos - static_cast<int64_t>(antes);
    // A pattern has no more variants than there are ways to choose K of its 20 cells. With K = 2
    // there are 190, so M = 100 gives "100 de 190" and M = 500 is cut to 190 and reported as all
    // of them.
    const int64_t porPadrao = std::min(passo.M, NumVariantes(passo.K));
    const bool todas = porPadrao == NumVariantes(passo.K);
    relatorio.Json.Inteiro("k", passo.K)
        .Inteiro("m", passo.M)
        .Inteiro("variantes_por_padrao", porPadrao)
        .Booleano("todas", todas)
        .Inteiro("semente", semente)
        .Inteiro("acrescentados", acrescentados)
        .Inteiro("desenhos", desenhos);
    relatorio.Texto =
        "Conjunto de teste: " + FormataInteiro(acrescentados) + " variantes com " +
        TextoTrocadas(passo.K) + " acrescentadas (" +
        (todas ? "todas as " + FormataInteiro(porPadrao)
               : FormataInteiro(porPadrao) + " de " + FormataInteiro(NumVariantes(passo.K))) +
        " de cada padrão, semente " + FormataInteiro(semente) + "); o conjunto tem " +
        FormataInteiro(desenhos) + " desenhos.\n";
}

// testar-conjunto: the test set read with the current weights.
void TestaConjuntoDeTeste(ContextoPasso& contexto, const Passo&, RelatorioPasso& relatorio) {
    const EstadoPrograma& estado = contexto.Estado;
    ResultadoConjunto resultado;
    // The figures come back through `resultado`, which means something only when the command was
    // accepted.
    if (Recusou(estado.TestaConjunto(resultado), relatorio)) return;
    const char s = estado.ObtemSeparador();
    std::vector<ObjetoJson> porDigito;
    std::string texto = "Dígito  Certos  Desenhos  Acerto\n";
    for (int32_t d = 0; d < NumDigitos; ++d) {
        ObjetoJson digito;
        digito.Inteiro("digito", d)
            .Texto("hexa", FormataHexa(d, 1))
            .Inteiro("certos", resultado.CertosDo(d))
            .Inteiro("desenhos", resultado.DesenhosDo(d));
        porDigito.push_back(std::move(digito));
        // A digit with no drawings keeps its object in the JSON list, so the list has an entry for
        // each digit, but gets no line in the text. The skip has to come before the share is
        // worked out, which would otherwise divide zero by zero.
        if (resultado.DesenhosDo(d) == 0) continue;
        texto += Alinha(FormataHexa(d, 1), 6) + Alinha(FormataInteiro(resultado.CertosDo(d)), 8) +
                 Alinha(FormataInteiro(resultado.DesenhosDo(d)), 10) +
                 Alinha(TextoPercentual(static_cast<long double>(resultado.CertosDo(d)) /
                                            resultado.DesenhosDo(d),
                                        s),
                        8) +
                 "\n";
    }
    relatorio.Json.Inteiro("desenhos", resultado.Desenhos)
        .Inteiro("certos", resultado.Certos)
        .Real("acerto_teste", resultado.Acerto())
        .Real("erro_teste", resultado.ErroMedio)
        .Objetos("por_digito", porDigito)
        .Linhas("matriz", LinhasDaMatriz(resultado.Matriz));
    relatorio.Texto = texto + "Conjunto de teste: " + FormataInteiro(resultado.Certos) + " de " +
                      FormataInteiro(resultado.Desenhos) + " desenhos lidos certo, " +
                      TextoPercentual(resultado.Acerto(), s) + "; erro médio " +
                      FormataGeral(resultado.ErroMedio, s) + ".\n" +
                      TextoDaMatriz(resultado.Matriz, NumDigitos);
}

// Saves through `salva` under the file name with `extensao` forced, as the window's save
// commands do; `gravado` begins the line for a person ("Rede gravada em").
void Salva(const EstadoPrograma& estado, const Passo& passo, const std::string& extensao,
           const std::string& gravado,
           ResultadoComando (EstadoPrograma::*salva)(const std::string&) const,
           RelatorioPasso& relatorio) {
    // The name is judged as typed, before an extension is added to it, and a refusal here comes
    // before anything is written.
    relatorio.Recusa = RecusaNomeArquivo(passo.Arquivo);
    if (relatorio.Recusa) return;
    const std::string nome = ComExtensao(passo.Arquivo, extensao);
    // The inner parentheses are required: a call binds tighter than the member pointer operator.
    // The command can still refuse for reasons of its own, such as patterns that are not all
    // associated.
    if (Recusou((estado.*salva)(nome), relatorio)) return;
    // The name reported is the one with the extension forced, so "R1" saved as a network is
    // announced as R1.Rede, the file to look for.
    relatorio.Json.Texto("arquivo", nome);
    relatorio.Texto = gravado + " " + nome + ".\n";
}

void SalvaRede(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    Salva(contexto.Estado, passo, ".Rede", "Rede gravada em", &EstadoPrograma::SalvaRede,
          relatorio);
}

void SalvaTreino(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    Salva(contexto.Estado, passo, ".Treino", "Parâmetros gravados em", &EstadoPrograma::SalvaTreino,
          relatorio);
}

void SalvaPadroes(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    Salva(contexto.Estado, passo, ".Padrao", "Padrões gravados em", &EstadoPrograma::SalvaPadroes,
          relatorio);
}

void SalvaTeste(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    Salva(contexto.Estado, passo, ".Teste", "Conjunto de teste gravado em",
          &EstadoPrograma::SalvaTeste, relatorio);
}

void SalvaCurva(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio) {
    Salva(contexto.Estado, passo, ".csv", "Curva de erro gravada em", &EstadoPrograma::SalvaCurva,
          relatorio);
}

// Every step, one row each, in the order of --help. A new step is a row here, its reader and its
// runner above, and its line in the README's list of steps.
constexpr DefinicaoPasso Tabela[] = {
    {"criar-rede", "ID CAMADAS", LeCriaRede, CriaRede,
     "nova rede ID com as camadas ocultas dadas pelo número de nós de cada\n"
     "uma, conectada com pesos aleatórios, como no painel de topologia.",
     "criar-rede R1 10        criar-rede R2 20,7,3"},
    {"carregar-rede", "F", LeArquivoParaCarregar, CarregaRede,
     "a rede do arquivo F substitui a atual (e começa sem treinamento).", "carregar-rede R1.Rede"},
    {"carregar-treino", "F", LeArquivoParaCarregar, CarregaTreino,
     "os parâmetros de treinamento de F; exige uma rede conectada.", "carregar-treino R1.Treino"},
    {"carregar-padroes", "F", LeArquivoParaCarregar, CarregaPadroes,
     "os padrões de F nas posições 0 a n-1; exige os parâmetros. Com mais\n"
     "padrões no arquivo do que o treinamento pede, usa os primeiros.",
     "carregar-padroes R1.Padrao"},
    {"treinar", "", LeNada, Treina,
     "um clique em \"Treinar\": exige rede conectada e todos os padrões\n"
     "associados; mostra o progresso no terminal.",
     "treinar"},
    {"classificar", "V", LeClassifica, Classifica,
     "classifica o desenho V, linha a linha como no arquivo de padrões,\n"
     "20 valores +1/-1, com ou sem \"/\" ou \",\" entre as linhas.",
     "classificar +1+1+1+1/+1-1-1+1/+1-1-1+1/+1-1-1+1/+1+1+1+1"},
    {"testar", "[K | A-B]", LeTesta, Testa,
     "classifica cada padrão guardado e cada variante dele com K células\n"
     "trocadas (K = 1 se omitido, 0 para nenhuma) e dá a taxa de acerto e\n"
     "a matriz de confusão (linha: dígito desenhado; coluna: dígito lido).\n"
     "Com A-B, o acerto para cada K de A a B: todas as variantes até 3 e,\n"
     "acima, uma amostra de --amostras (1000) de cada padrão.",
     "testar        testar 2        testar 0-10"},
    {"salvar-rede", "F", LeArquivo, SalvaRede, "grava a rede em F (a extensão vira .Rede).",
     "salvar-rede R1"},
    {"salvar-treino", "F", LeArquivo, SalvaTreino,
     "grava os parâmetros em F (a extensão vira .Treino).", "salvar-treino R1"},
    {"salvar-padroes", "F", LeArquivo, SalvaPadroes,
     "grava os padrões em F (a extensão vira .Padrao); exige todos\n"
     "associados.",
     "salvar-padroes R1"},
    {"salvar-curva", "F", LeArquivo, SalvaCurva,
     "grava em F (a extensão vira .csv) o erro médio de cada rodada do\n"
     "último treinar, uma linha por rodada, como \"Exportar\" da janela;\n"
     "com um conjunto de teste, também o erro e o acerto de teste.",
     "salvar-curva R1"},
    {"carregar-teste", "F", LeArquivoParaCarregar, CarregaTeste,
     "o conjunto de teste de F (.Teste: desenhos com seu dígito, que a rede\n"
     "não treina) substitui o atual; com ele, treinar mede o erro de teste.",
     "carregar-teste T1.Teste"},
    {"gerar-teste", "K M", LeGeraTeste, GeraTeste,
     "acrescenta ao conjunto de teste M variantes com K células trocadas de\n"
     "cada padrão guardado (todas quando M >= C(20,K)), sorteadas da\n"
     "semente de --semente; exige todos os padrões associados.",
     "gerar-teste 2 100"},
    {"testar-conjunto", "", LeNada, TestaConjuntoDeTeste,
     "classifica cada desenho do conjunto de teste com os pesos atuais: os\n"
     "certos de cada dígito, o acerto, o erro médio e a matriz de confusão.",
     "testar-conjunto"},
    {"salvar-teste", "F", LeArquivo, SalvaTeste,
     "grava o conjunto de teste em F (a extensão vira .Teste).", "salvar-teste T1"},
};

}  // namespace

// Adds its keys to an object the caller has begun and leaves that caller's keys alone, so the
// caller must not use the same names.
void AcrescentaTeste(ObjetoJson& json, const ResultadoTeste& teste) {
    std::vector<ObjetoJson> padroes;
    for (const ResultadoPadrao& padrao : teste.Padroes) {
        ObjetoJson objeto;
        objeto.Inteiro("indice", padrao.Indice)
            .Inteiro("lido", padrao.Lido)
            .Texto("hexa", padrao.Hexa)
            .Booleano("certo", padrao.Certo)
            .Inteiro("variantes", padrao.Variantes)
            .Inteiro("variantes_certas", padrao.VariantesCertas);
        // The list is written for K = 1 alone, where a variant differs from its pattern in a
        // single cell and a misreading can be laid to that cell. For another K the key is absent,
        // not empty.
        if (teste.K == 1) {
            std::vector<ObjetoJson> decisivas;
            for (const CelulaVirada& celula : padrao.Decisivas) {
                ObjetoJson decisiva;
                // Cells are numbered along the rows of a drawing four cells wide, everything from
                // 0: cell 13 is in row 13 / 4 = 3, column 13 % 4 = 1.
                decisiva.Inteiro("celula", celula.Celula)
                    .Inteiro("linha", celula.Celula / 4)
                    .Inteiro("coluna", celula.Celula % 4)
                    .Inteiro("lido", celula.Lido)
                    .Real("queda", celula.Queda);
                decisivas.push_back(std::move(decisiva));
            }
            objeto.Objetos("celulas_decisivas", decisivas);
        }
        padroes.push_back(std::move(objeto));
    }
    json.Objetos("padroes", padroes)
        .Inteiro("padroes_certos", teste.PadroesCertos)
        .Inteiro("num_padroes", static_cast<int64_t>(teste.Padroes.size()))
        .Inteiro("variantes", teste.Variantes)
        .Inteiro("variantes_certas", teste.VariantesCertas)
        .Real("taxa_acerto", teste.TaxaAcerto());
}

// The span points into a constant of static storage, so it and the rows reached through it stay
// valid for the whole program; a Passo can keep a pointer to its row.
std::span<const DefinicaoPasso> TabelaPassos() { return Tabela; }

// The name has to match exactly, capitals included. An unknown name gives null, which the caller
// has to test before using the row.
const DefinicaoPasso* AchaPasso(std::string_view nome) {
    for (const DefinicaoPasso& definicao : Tabela)
        if (definicao.Nome == nome) return &definicao;
    return nullptr;
}

RelatorioPasso ExecutaPasso(EstadoPrograma& estado, const Passo& passo,
                            ObservadorTreinamento* mostrador,
                            const PedidoInterrupcao* interrupcao) {
    const std::string nome(passo.Definicao->Nome);
    RelatorioPasso relatorio;
    // Begun as a success, so a runner only adds its own keys; both paths of refusal below start
    // the object again.
    relatorio.Json.Texto("passo", nome).Booleano("recusado", false);
    try {
        ContextoPasso contexto{estado, mostrador, interrupcao};
        passo.Definicao->Executa(contexto, passo, relatorio);
    } catch (const ErroArquivo& erro) {
        // A file error has a name and a line to report besides its message, hence a handler apart
        // from the general one. The object is replaced, not extended, because the runner may have
        // written keys of a success before the error.
        relatorio.Recusa = erro.what();
        relatorio.Json = ObjetoJson();
        relatorio.Json.Texto("passo", nome)
            .Booleano("recusado", true)
            .Texto("mensagem", erro.what())
            .Texto("arquivo", erro.NomeArquivo)
            .Inteiro("linha", erro.Linha);
        // Returns at once: Recusa is now set, so the block below would build the object again and
        // lose the file and the line.
        return relatorio;
    } catch (const ErroLumivarta& erro) {
        // Only the message is kept here; the common block below writes the object, just as for a
        // runner that set Recusa itself. Exceptions of other kinds are not caught and reach the
        // caller.
        relatorio.Recusa = erro.what();
    }
    if (relatorio.Recusa) {
        relatorio.Json = ObjetoJson();
        relatorio.Json.Texto("passo", nome)
            .Booleano("recusado", true)
            .Texto("mensagem", *relatorio.Recusa);
    }
    return relatorio;
}

int ExecutaSequencia(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros) {
    const OpcoesGerais& opcoes = linha.Gerais;
    // Without a seed the source is made by its default constructor. It is the one source of the
    // sequence, so the steps that draw from it depend on the draws of the steps before them.
    auto fonte = opcoes.Semente ? std::make_shared<FonteAleatoria>(*opcoes.Semente)
                                : std::make_shared<FonteAleatoria>();
    EstadoPrograma estado(std::move(fonte), opcoes.Separador);
    // These options belong to the state, not to a step, and have to be in place before the loop,
    // since a `treinar` anywhere in the sequence takes them from there.
    estado.DefinePrecisao(opcoes.PrecisaoDoTreino, opcoes.Caminho);
    estado.DefineRuido(opcoes.Ruido);
    estado.DefinePaciencia(opcoes.Paciencia);
    std::unique_ptr<BarraProgresso> barra;
    // The bar is drawn on the error stream, and only when that is a terminal, so a log or a pipe
    // gets no progress output. Otherwise the pointer stays null and the steps run without an
    // observer.
    if (isatty(fileno(erros))) barra = std::make_unique<BarraProgresso>(erros, opcoes.Separador);

    int status = 0;
    for (const Passo& passo : linha.Passos) {
        const RelatorioPasso relatorio =
            ExecutaPasso(estado, passo, barra.get(), &Interrupcao::PrimeiroPedido());
        // In JSON mode a refusal goes to the same stream as the results, one object per step
        // tried, so a reader finds it in its place. In text mode it goes to the error stream with
        // the step's name, and the results stay by themselves.
        if (opcoes.Json) {
            std::fputs((relatorio.Json.Escreve() + "\n").c_str(), saida);
        } else if (relatorio.Recusa) {
            EscreveTexto(erros, "lumivarta-lote: " + std::string(passo.Definicao->Nome) + ": " +
                                    *relatorio.Recusa + "\n");
        } else {
            EscreveTexto(saida, relatorio.Texto);
        }
        // Flushed after each step, so that a reader at the other end of a pipe has the report
        // before a long step begins, and the results come ahead of the notice of an interruption.
        std::fflush(saida);
        // A signal ends the sequence after the step it came in, whatever that step reported.
        if (Interrupcao::Contagem() > 0) {
            std::fputs("lumivarta-lote: interrompido.\n", erros);
            return StatusInterrompido;
        }
        if (relatorio.Recusa) {
            // The status stays 1 whatever follows: with Continuar, a refused step between two that
            // succeed still ends in 1. Without it the remaining steps are not tried, as they would
            // work on a state that lacks what the refused step was to supply.
            status = 1;
            if (!opcoes.Continuar) break;
        }
    }
    return status;
}
