/*
 * Trains one network per seed on the same training set and patterns and sums up how the runs came
 * out. ExecutaSubcomandoExperimento reads both input files once, ExecutaExperimento shares the
 * seeds out among threads, and ExecutaSemente gives each seed an EstadoPrograma of its own.
 * ResumeExperimento then reduces the results to counts and medians, which are written as a text
 * table or as JSON lines. A run that fails carries the reason in its Recusa, and this is looked at
 * only after all threads have joined.
 */
#include "lote/Experimento.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoTreino.h"
#include "lote/EstadoPrograma.h"
#include "lote/Json.h"
#include "lote/Passos.h"
#include "lote/TextoSimples.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"

namespace {

// The network's name in every run; it only names the training set and the patterns.
constexpr char IdentificacaoExperimento[] = "Experimento";

// Runs the commands as a chain in which each step needs the one before not to be refused. The
// random source is created here from `semente` and shared with no other run, so the starting
// weights do not depend on which thread takes the seed. A refused run returns early, with its
// result fields at their defaults.
ResultadoExecucao ExecutaSemente(uint32_t semente, const OpcoesExperimento& opcoes,
                                 const DescricaoTreino& treino, const DescricaoPadroes& padroes,
                                 char separador) {
    ResultadoExecucao execucao;
    execucao.Semente = semente;
    try {
        EstadoPrograma estado(std::make_shared<FonteAleatoria>(semente), separador);
        ResultadoComando resultado = estado.CriaRede(IdentificacaoExperimento, opcoes.Camadas);
        if (!resultado.Recusado()) resultado = estado.CarregaTreino(treino);
        if (!resultado.Recusado()) {
            resultado = estado.CarregaPadroes(padroes);
            // Saved at once, because the result of Treina overwrites `resultado` next.
            execucao.Aviso = resultado.Aviso;
        }
        if (!resultado.Recusado()) resultado = estado.Treina();
        if (resultado.Recusado()) {
            execucao.Recusa = resultado.Recusa;
            return execucao;
        }
        const PainelTreinamento& painel = estado.ObtemPainel();
        execucao.TextoErroMedio = painel.TextoErroMedio;
        execucao.ErroMedio = painel.ErroMedio;
        execucao.Dica = painel.Dica;
        execucao.Rodadas = painel.Posicao;
        execucao.TaxaAlcancada = painel.TaxaAlcancada;
        execucao.Teste = TestaPadroes(*estado.ObtemRede(), 1);
    } catch (const std::exception& erro) {
        // An exception that left a thread's function would end the whole program through
        // std::terminate, so it is turned into a refusal of this one seed.
        execucao.Recusa = erro.what();
    }
    return execucao;
}

// Sorts its own copy, so the caller's order is kept. The values 4, 1, 3 give 3; 4, 1, 3, 2 sort to
// 1, 2, 3, 4 and give (2 + 3) / 2 = 2.5; an empty list gives 0.
long double Mediana(std::vector<long double> valores) {
    if (valores.empty()) return 0;
    std::sort(valores.begin(), valores.end());
    const std::size_t meio = valores.size() / 2;
    if (valores.size() % 2 == 1) return valores[meio];
    return (valores[meio - 1] + valores[meio]) / 2;
}

std::string Alinha(const std::string& texto, std::size_t largura) {
    // Counts characters, not bytes, so "é" takes one column.
    std::size_t colunas = 0;
    // Steps by the byte length of each decoded character; the minimum of 1 keeps the loop moving
    // should a length be 0. "é" takes two bytes but one column, so a width of 3 puts two spaces
    // before it.
    for (std::size_t i = 0; i < texto.size(); ++colunas)
        i += std::max<std::size_t>(DecodificaUtf8(texto, i).Tamanho, 1);
    return colunas >= largura ? texto : std::string(largura - colunas, ' ') + texto;
}

void EscreveTexto(const std::vector<ResultadoExecucao>& execucoes, const ResumoExperimento& resumo,
                  char separador, std::FILE* saida) {
    std::string texto =
        "Semente        Erro médio  Rodadas    Certos  Acerto com 1 célula trocada\n";
    for (const ResultadoExecucao& execucao : execucoes) {
        const ResultadoTeste& teste = execucao.Teste;
        // The widths 7, 16, 7, 8 and 27 with two spaces between them match the header's columns,
        // so both must change together. "10 de 10" just fills its 8; a longer text, such as a seed
        // of ten digits, is not cut and pushes its row to the right.
        texto += Alinha(FormataInteiro(execucao.Semente), 7) + "  " +
                 Alinha(execucao.TextoErroMedio, 16) + "  " +
                 Alinha(FormataInteiro(execucao.Rodadas), 7) + "  " +
                 Alinha(FormataInteiro(teste.PadroesCertos) + " de " +
                            FormataInteiro(static_cast<int64_t>(teste.Padroes.size())),
                        8) +
                 "  " + Alinha(TextoPercentual(teste.TaxaAcerto(), separador), 27) + "\n";
    }
    texto += "Execuções: " + FormataInteiro(resumo.Execucoes) + "\n";
    texto += "Acertam todos os padrões: " + FormataInteiro(resumo.TodosCertos) + " de " +
             FormataInteiro(resumo.Execucoes) + "\n";
    texto += "Mediana do erro médio: " + FormataFixo(resumo.MedianaErroMedio, 14, separador) + "\n";
    texto += "Mediana do acerto com 1 célula trocada: " +
             TextoPercentual(resumo.MedianaTaxaAcerto, separador) + "\n";
    std::fputs(texto.c_str(), saida);
}

// Writes one object per line, the runs first and the summary last, told apart by "passo".
// "recusado" can be a constant false because the caller returns through Recusa when any run was
// refused.
void EscreveJson(const std::vector<ResultadoExecucao>& execucoes, const ResumoExperimento& resumo,
                 std::FILE* saida) {
    for (const ResultadoExecucao& execucao : execucoes) {
        ObjetoJson json;
        json.Texto("passo", "experimento")
            .Booleano("recusado", false)
            .Inteiro("semente", execucao.Semente)
            .Texto("erro_medio", execucao.TextoErroMedio)
            .Real("erro_medio_valor", execucao.ErroMedio)
            .Texto("dica", execucao.Dica)
            .Inteiro("rodadas", execucao.Rodadas)
            .Booleano("taxa_alcancada", execucao.TaxaAlcancada)
            .Inteiro("k", execucao.Teste.K);
        AcrescentaTeste(json, execucao.Teste);
        std::fputs((json.Escreve() + "\n").c_str(), saida);
    }
    ObjetoJson json;
    json.Texto("passo", "resumo")
        .Booleano("recusado", false)
        .Inteiro("execucoes", resumo.Execucoes)
        .Inteiro("todos_certos", resumo.TodosCertos)
        .Real("mediana_erro_medio", resumo.MedianaErroMedio)
        .Real("mediana_taxa_acerto", resumo.MedianaTaxaAcerto);
    // All runs load the same patterns, so the first run's warning is given once instead of being
    // repeated for each seed.
    if (!execucoes.empty() && execucoes.front().Aviso)
        json.Texto("aviso", *execucoes.front().Aviso);
    std::fputs((json.Escreve() + "\n").c_str(), saida);
}

// Reports a refusal or a bad file of the whole subcommand; returns the exit status 1.
int Recusa(const std::string& mensagem, bool emJson, std::FILE* saida, std::FILE* erros) {
    if (emJson) {
        ObjetoJson json;
        json.Texto("passo", "experimento").Booleano("recusado", true).Texto("mensagem", mensagem);
        std::fputs((json.Escreve() + "\n").c_str(), saida);
    } else {
        EscreveTexto(erros, "lumivarta-lote: experimento: " + mensagem + "\n");
    }
    return 1;
}

}  // namespace

std::vector<ResultadoExecucao> ExecutaExperimento(const OpcoesExperimento& opcoes,
                                                  const DescricaoTreino& treino,
                                                  const DescricaoPadroes& padroes, char separador,
                                                  const std::function<void(int64_t)>& concluiu) {
    const std::size_t numExecucoes = opcoes.Sementes.size();
    // Given its full size before any thread starts, so that writing a slot never moves the others.
    std::vector<ResultadoExecucao> execucoes(numExecucoes);
    std::atomic<std::size_t> proxima{0};
    std::atomic<int64_t> concluidas{0};
    std::mutex avisando;
    // Each thread takes the next seed not yet taken; every run writes only its own slot.
    const auto trabalha = [&]() {
        // The atomic increment hands out each index once. With 3 seeds and 2 threads, the indexes
        // 0, 1 and 2 are run, then each thread draws one past the end, 3 or 4, and stops.
        for (std::size_t i = proxima++; i < numExecucoes; i = proxima++) {
            execucoes[i] = ExecutaSemente(opcoes.Sementes[i], opcoes, treino, padroes, separador);
            const int64_t feitas = ++concluidas;
            if (concluiu) {
                // Calls to `concluiu` come from different threads, and the lock lets only one in
                // at a time, so the callback needs no locking of its own against these calls.
                const std::lock_guard<std::mutex> trava(avisando);
                concluiu(feitas);
            }
        }
    };
    // Never more threads than seeds and, as long as there is a seed, at least one: Paralelo 8 with
    // 3 seeds gives 3, and Paralelo 0 gives 1. Without seeds this is 0 and the result is empty.
    const std::size_t numThreads =
        std::min<std::size_t>(std::max<int32_t>(opcoes.Paralelo, 1), numExecucoes);
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works as well, through the direct call below.
    for (std::size_t t = 1; t < numThreads; ++t) threads.emplace_back(trabalha);
    trabalha();
    // The workers use this function's locals by reference, so all of them must have ended before
    // it returns.
    for (std::thread& thread : threads) thread.join();
    return execucoes;
}

ResumoExperimento ResumeExperimento(const std::vector<ResultadoExecucao>& execucoes) {
    ResumoExperimento resumo;
    std::vector<long double> erros, taxas;
    for (const ResultadoExecucao& execucao : execucoes) {
        ++resumo.Execucoes;
        const auto numPadroes = static_cast<int32_t>(execucao.Teste.Padroes.size());
        // Without the first condition a run with no patterns would count as all right, since 0
        // equals 0.
        if (numPadroes > 0 && execucao.Teste.PadroesCertos == numPadroes) ++resumo.TodosCertos;
        erros.push_back(execucao.ErroMedio);
        taxas.push_back(execucao.Teste.TaxaAcerto());
    }
    resumo.MedianaErroMedio = Mediana(std::move(erros));
    resumo.MedianaTaxaAcerto = Mediana(std::move(taxas));
    return resumo;
}

// Progress and text messages go to `erros`, which leaves `saida` to the report or, in JSON mode,
// to the refusal object. The exit status is 1 for an unreadable input file or any refused run, and
// 0 otherwise.
int ExecutaSubcomandoExperimento(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros) {
    const OpcoesExperimento& opcoes = linha.Experimento;
    const bool emJson = linha.Gerais.Json;
    const char separador = linha.Gerais.Separador;
    DescricaoTreino treino;
    DescricaoPadroes padroes;
    try {
        treino = LeTreino(ArquivoEntrada::Abre(opcoes.Treino));
        padroes = LePadroes(ArquivoEntrada::Abre(opcoes.Padroes));
    } catch (const ErroLumivarta& erro) {
        return Recusa(erro.what(), emJson, saida, erros);
    }

    // Stays empty when `erros` is not a terminal, which ExecutaExperimento takes as a wish for no
    // reports.
    std::function<void(int64_t)> concluiu;
    const bool terminal = isatty(fileno(erros));
    const std::string total = FormataInteiro(static_cast<int64_t>(opcoes.Sementes.size()));
    if (terminal)
        concluiu = [&](int64_t feitas) {
            std::fputs(
                ("\r\x1b[Kexperimento: " + FormataInteiro(feitas) + " de " + total + " sementes")
                    .c_str(),
                erros);
            std::fflush(erros);
        };
    const std::vector<ResultadoExecucao> execucoes =
        ExecutaExperimento(opcoes, treino, padroes, separador, concluiu);
    // Ends the progress line, so that what follows does not continue on it.
    if (terminal) std::fputs("\n", erros);

    // Each run sits in its seed's slot, so the refusal reported is the first in the order of the
    // seeds, whichever thread finished first. One refused seed is enough to withhold the whole
    // report.
    for (const ResultadoExecucao& execucao : execucoes)
        if (execucao.Recusa)
            return Recusa("semente " + FormataInteiro(execucao.Semente) + ": " + *execucao.Recusa,
                          emJson, saida, erros);
    if (!emJson && !execucoes.empty() && execucoes.front().Aviso)
        EscreveTexto(erros, "Aviso: " + *execucoes.front().Aviso + "\n");

    const ResumoExperimento resumo = ResumeExperimento(execucoes);
    if (emJson)
        EscreveJson(execucoes, resumo, saida);
    else
        EscreveTexto(execucoes, resumo, separador, saida);
    return 0;
}
