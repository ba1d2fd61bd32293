#include "varredura/Experimento.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoTeste.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/TesteConjunto.h"
#include "comandos/TestePadroes.h"
#include "lote/EstadoPrograma.h"
#include "lote/Interrupcao.h"
#include "lote/TextoSimples.h"
#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/Json.h"
#include "plataforma/TextoNumero.h"
#include "varredura/ArquivoLinhas.h"
#include "varredura/TabelaGrade.h"

namespace {

// The network's name in every run; it only names the training set and the patterns.
constexpr char IdentificacaoExperimento[] = "Experimento";

// Brings `estado` to where "Treinar" is one click away for the setting of `configuracao`.
ResultadoComando PreparaExecucao(EstadoPrograma& estado, const Configuracao& configuracao,
                                 const DescricaoTreino& treino, const DescricaoPadroes& padroes) {
    ResultadoComando resultado = estado.CriaRede(IdentificacaoExperimento, configuracao.Camadas);
    if (!resultado.Recusado()) resultado = estado.CarregaTreino(TreinoDa(configuracao, treino));
    if (!resultado.Recusado()) resultado = estado.CarregaPadroes(padroes);
    if (!resultado.Recusado()) resultado.Recusa = RecusaTreinar(estado.ObtemRede());
    return resultado;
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

constexpr char MensagemSemMemoria[] = "não há memória suficiente para continuar";

// Hands to `escreve` the lines of `nomeArquivo` (each with its line end) but those numbered in
// `tiradas` (in order) and the last one when it is cut off at `cortada`.
void CopiaLinhas(const std::string& nomeArquivo, const std::vector<int64_t>& tiradas,
                 const std::optional<int64_t>& cortada,
                 const std::function<void(std::string_view)>& escreve) {
    std::ifstream arquivo(nomeArquivo, std::ios::binary);
    std::string linha;
    int64_t numero = 0, lidos = 0;
    auto tirada = tiradas.begin();
    while (std::getline(arquivo, linha)) {
        ++numero;
        if (cortada && lidos >= *cortada) break;
        lidos += static_cast<int64_t>(linha.size()) + 1;
        if (tirada != tiradas.end() && *tirada == numero) {
            ++tirada;
            continue;
        }
        linha += '\n';
        escreve(linha);
    }
    if (arquivo.bad())
        throw ErroLumivarta("Não foi possível ler o arquivo \"" + nomeArquivo + "\".");
}

bool MesmoArquivo(const std::string& a, const std::string& b) {
    std::error_code erro;
    if (std::filesystem::equivalent(a, b, erro)) return true;
    return std::filesystem::weakly_canonical(a, erro) == std::filesystem::weakly_canonical(b, erro);
}

// Everything one experimento works with while its runs finish on several threads; every member
// that a run changes is changed under Trava.
class Varredura {
  public:
    Varredura(const LinhaDeComando& linha, const Grade& grade, const DescricaoTreino& treino,
              const DescricaoPadroes& padroes, const ConjuntoTeste* teste, std::FILE* saida,
              std::FILE* erros)
        : Opcoes(linha.Experimento),
          EmJson(linha.Gerais.Json),
          Separador(linha.Gerais.Separador),
          GradeAtual(grade),
          Treino(treino),
          Padroes(padroes),
          Teste(teste),
          Saida(saida),
          Erros(erros),
          Tabela(static_cast<int64_t>(grade.Configuracoes.size()), grade.NumSementes),
          Feitas(static_cast<std::size_t>(grade.NumExecucoes()), false),
          Caminho(linha.Gerais.Caminho) {}

    // Opens the CSV and the JSON-lines file and takes in the runs of --retomar. Throws
    // ErroLumivarta, before any run; a --saida file made here is then removed.
    void Prepara(const std::optional<std::string>& aviso) {
        Aviso = aviso;
        if (!Opcoes.Csv.empty()) {
            // Written beside its target and put in place only once everything before the first
            // run has been checked: a refusal leaves the file as it was.
            Csv = std::make_unique<ArquivoLinhas>(Opcoes.Csv, ArquivoLinhas::Modo::SubstituiAoFim);
            Csv->Escreve(CabecalhoCsv(Separador));
        }
        const bool continua = !Opcoes.Retomar.empty() && !Opcoes.Saida.empty() &&
                              MesmoArquivo(Opcoes.Retomar, Opcoes.Saida);
        bool saidaNova = false;
        try {
            if (!Opcoes.Saida.empty()) AbreSaida(continua, saidaNova);
            if (!Opcoes.Retomar.empty()) Retoma(continua);
            // From here on its rows come as the runs finish, as the lines of --saida do.
            if (Csv) Csv->PoeNoLugar();
        } catch (const ErroLumivarta&) {
            if (saidaNova && ArquivoJson && ArquivoJson->Tamanho() == 0)
                ::unlink(Opcoes.Saida.c_str());
            throw;
        }
    }

    // Makes the runs still to be made, a group at a time on each of `Opcoes.Paralelo` threads.
    // Returns the exit status.
    int Executa() {
        const ParteGrade parte = Opcoes.Parte.value_or(ParteGrade{});
        const int64_t total = GradeAtual.NumExecucoes();
        // The runs of the share: positions parte.Indice, parte.Indice + parte.Total, ...
        DaParte = total <= parte.Indice ? 0 : (total - 1 - parte.Indice) / parte.Total + 1;
        AFazer = DaParte - Tabela.Execucoes();
        const bool terminal = isatty(fileno(Erros));
        const bool dupla = GradeAtual.PrecisaoDoTreino == Precisao::Dupla;
        // An exact run trains alone. Double runs fill the lanes: enough groups to keep every
        // thread busy, each a whole number of lane widths and at most four, so that a lane whose
        // run stopped early takes the next.
        const int64_t faixas = LarguraDoCaminho(Caminho);
        const int64_t porThread = (AFazer + Opcoes.Paralelo - 1) / Opcoes.Paralelo;
        PorGrupo =
            dupla ? std::clamp((porThread + faixas - 1) / faixas * faixas, faixas, 4 * faixas) : 1;
        const auto trabalha = [&]() {
            std::vector<int64_t> grupo;
            for (;;) {
                if (Interrupcao::PrimeiroPedido().FoiPedido() || Falhou.load()) return;
                if (!ProximoGrupo(parte, grupo)) return;
                bool abandonou = false;
                for (const ResultadoExecucao& execucao : ExecutaGrupo(
                         GradeAtual, Opcoes, grupo, Treino, Padroes, Separador, Caminho,
                         &Interrupcao::SegundoPedido(), &Interrupcao::PrimeiroPedido(), Teste)) {
                    if (execucao.Abandonada)
                        abandonou = true;
                    else
                        Conclui(execucao, terminal);
                }
                if (abandonou) return;
            }
        };
        const int64_t numThreads = std::clamp<int64_t>(
            Opcoes.Paralelo, 1, std::max<int64_t>((AFazer + PorGrupo - 1) / PorGrupo, 1));
        if (Opcoes.Verboso) {
            std::string como = "experimento: " + FormataInteiro(AFazer) + " execuções em " +
                               FormataInteiro(numThreads) +
                               (numThreads == 1 ? " thread" : " threads");
            if (dupla)
                como += ", em precisão dupla no caminho " + std::string(NomeDoCaminho(Caminho)) +
                        " (" + FormataInteiro(faixas) + (faixas == 1 ? " faixa" : " faixas") +
                        "), em grupos de até " + FormataInteiro(PorGrupo);
            EscreveTexto(Erros, como + ".\n");
        }
        std::vector<std::thread> threads;
        for (int64_t t = 1; t < numThreads; ++t) threads.emplace_back(trabalha);
        trabalha();
        for (std::thread& thread : threads) thread.join();
        if (terminal && Concluidas > 0) std::fputs("\n", Erros);

        if (Falha) return Recusa(*Falha, EmJson, Saida, Erros);
        if (Csv) Csv->Fecha();
        return EscreveTabela();
    }

  private:
    // The next runs to make into `grupo`: at most PorGrupo, consecutive in the share, of one
    // setting and not resumed. False when none is left.
    bool ProximoGrupo(const ParteGrade& parte, std::vector<int64_t>& grupo) {
        const std::lock_guard<std::mutex> trava(TravaDistribuicao);
        grupo.clear();
        while (Proxima < DaParte && static_cast<int64_t>(grupo.size()) < PorGrupo) {
            const int64_t posicao = parte.Indice + Proxima * parte.Total;
            if (!grupo.empty() &&
                GradeAtual.ConfiguracaoDa(posicao) != GradeAtual.ConfiguracaoDa(grupo.front()))
                break;
            ++Proxima;
            if (!Feitas[static_cast<std::size_t>(posicao)]) grupo.push_back(posicao);
        }
        return !grupo.empty();
    }

    // Opens --saida, locked from here to the end of the sweep: a second sweep on the same file
    // (a task started twice, two Pods of one index) is refused at once. `nova` tells whether the
    // file was made here.
    void AbreSaida(bool continua, bool& nova) {
        std::error_code erro;
        nova = !std::filesystem::exists(Opcoes.Saida, erro);
        ArquivoJson =
            std::make_unique<ArquivoLinhas>(Opcoes.Saida, ArquivoLinhas::Modo::Acrescenta);
        if (ArquivoJson->ObtemAvisoTrava())
            EscreveTexto(Erros, "Aviso: " + *ArquivoJson->ObtemAvisoTrava() + ".\n");
        if (!continua && ArquivoJson->Tamanho() > 0)
            throw ErroLumivarta("o arquivo \"" + Opcoes.Saida +
                                "\" de --saida já existe: para continuar a grade dele use "
                                "--retomar com o mesmo arquivo; para outra, outro nome");
    }

    void Retoma(bool continua) {
        std::vector<int64_t> repetidas;  // positions found again after their first line
        const std::optional<int64_t> cortada =
            LeArquivoExecucoes(Opcoes.Retomar, [&](const ExecucaoLida& lida, int64_t) {
                ConfereComAGrade(lida, GradeAtual, Opcoes.Sementes, Treino.NumPadroes);
                const RegistroExecucao& registro = lida.Registro;
                if (Opcoes.Parte && registro.Posicao % Opcoes.Parte->Total != Opcoes.Parte->Indice)
                    return;  // a run of another share: that share counts it
                const auto posicao = static_cast<std::size_t>(registro.Posicao);
                if (Feitas[posicao]) {
                    repetidas.push_back(registro.Posicao);
                    return;
                }
                Feitas[posicao] = true;
                Tabela.Acrescenta(registro);
                if (Csv) EscreveCsv(registro);
            });
        if (!repetidas.empty()) {
            TiraRepetidas(repetidas, continua, cortada);
        } else if (cortada && continua) {
            ArquivoJson->Corta(*cortada);
        }
        if (cortada) {
            std::string aviso = "Aviso: a última linha de \"" + Opcoes.Retomar +
                                "\" estava incompleta; a execução dela roda de novo";
            if (continua) aviso += " e a linha foi tirada do arquivo";
            EscreveTexto(Erros, aviso + ".\n");
        }
        if (Tabela.Execucoes() > 0)
            EscreveTexto(Erros, "experimento: " + FormataInteiro(Tabela.Execucoes()) +
                                    " execuções retomadas de " + Opcoes.Retomar + "\n");
    }

    // The runs of `repetidas` came more than once (two sweeps wrote one file at once): the same
    // run again is counted once, with a warning, and with --saida on the same file its other lines
    // are taken out of it; two lines of one position with different results are refused, with
    // both lines, and nothing is changed.
    void TiraRepetidas(std::vector<int64_t>& repetidas, bool continua,
                       const std::optional<int64_t>& cortada) {
        std::sort(repetidas.begin(), repetidas.end());
        repetidas.erase(std::unique(repetidas.begin(), repetidas.end()), repetidas.end());
        std::map<int64_t, std::pair<int64_t, ExecucaoLida>> primeiras;  // position -> line, run
        std::vector<int64_t> tiradas;                                   // lines, in order
        LeArquivoExecucoes(Opcoes.Retomar, [&](const ExecucaoLida& lida, int64_t linha) {
            const int64_t posicao = lida.Registro.Posicao;
            if (!std::binary_search(repetidas.begin(), repetidas.end(), posicao)) return;
            const auto [primeira, nova] = primeiras.try_emplace(posicao, linha, lida);
            if (nova) return;
            if (!MesmaExecucao(primeira->second.second, lida))
                throw ErroLumivarta("a execução da posição " + FormataInteiro(posicao) +
                                    " já veio na linha " + FormataInteiro(primeira->second.first) +
                                    " com outros resultados; as duas não podem estar certas: "
                                    "tire a errada do arquivo");
            tiradas.push_back(linha);
        });
        std::string aviso = "Aviso: " + FormataInteiro(static_cast<int64_t>(tiradas.size())) +
                            " linhas de \"" + Opcoes.Retomar +
                            "\" repetiam execuções de outras linhas, com os mesmos resultados; "
                            "cada execução conta uma vez";
        if (continua) {
            ArquivoJson->Substitui([&](const std::function<void(std::string_view)>& escreve) {
                CopiaLinhas(Opcoes.Retomar, tiradas, cortada, escreve);
            });
            aviso += ", e as repetições foram tiradas do arquivo";
        }
        EscreveTexto(Erros, aviso + ".\n");
    }

    void EscreveCsv(const RegistroExecucao& registro) {
        const int64_t indice = GradeAtual.ConfiguracaoDa(registro.Posicao);
        Csv->Escreve(LinhaCsv(GradeAtual.Configuracoes[static_cast<std::size_t>(indice)], indice,
                              registro, Separador));
    }

    // Writes a finished run everywhere it goes: its line, its CSV row, its row of the table.
    void Conclui(const ResultadoExecucao& execucao, bool terminal) {
        const std::lock_guard<std::mutex> trava(Trava);
        if (Falha) return;
        if (execucao.Recusa) {
            Falha =
                "semente " + FormataInteiro(execucao.Registro.Semente) + ": " + *execucao.Recusa;
            Falhou = true;
            return;
        }
        try {
            const std::string linha =
                JsonDaExecucao(GradeAtual, execucao.Registro, execucao.Textos, Opcoes.Parte, Aviso)
                    .Escreve();
            if (ArquivoJson) ArquivoJson->Escreve(linha);
            if (Csv) EscreveCsv(execucao.Registro);
            if (EmJson) {
                std::fputs((linha + "\n").c_str(), Saida);
                std::fflush(Saida);
            }
            Tabela.Acrescenta(execucao.Registro);
        } catch (const ErroLumivarta& erro) {
            Falha = erro.what();
            Falhou = true;
            return;
        } catch (const std::bad_alloc&) {
            Falha = MensagemSemMemoria;
            Falhou = true;
            return;
        }
        ++Concluidas;
        if (terminal) {
            std::string progresso = "\r\x1b[Kexperimento: " + FormataInteiro(Concluidas) + " de " +
                                    FormataInteiro(AFazer) + " execuções";
            if (Interrupcao::PrimeiroPedido().FoiPedido())
                progresso += " (interrompido: terminando as que rodam; de novo, abandona)";
            std::fputs(progresso.c_str(), Erros);
            std::fflush(Erros);
        }
    }

    int EscreveTabela() {
        const bool interrompido = Interrupcao::Contagem() > 0;
        RodapeTabela rodape;
        rodape.NaoRodaram = DaParte - Tabela.Execucoes();
        rodape.Interrompido = interrompido;
        rodape.Parte = Opcoes.Parte;
        rodape.Aviso = Aviso;
        if (EmJson) {
            Tabela.EscreveJson(GradeAtual, rodape, [&](const ObjetoJson& json) {
                std::fputs((json.Escreve() + "\n").c_str(), Saida);
            });
        } else {
            if (Aviso) EscreveTexto(Erros, "Aviso: " + *Aviso + "\n");
            Tabela.EscreveTexto(GradeAtual, rodape, Separador, [&](std::string_view texto) {
                std::fwrite(texto.data(), 1, texto.size(), Saida);
            });
        }
        std::fflush(Saida);
        return interrompido ? StatusInterrompido : 0;
    }

    const OpcoesExperimento& Opcoes;
    const bool EmJson;                           // --json: the lines and the table's rows as JSON
    const char Separador;                        // of the texts for people and of the CSV
    const Grade& GradeAtual;                     // every run, by position
    const DescricaoTreino& Treino;               // the parameter file as read
    const DescricaoPadroes& Padroes;             // the pattern file as read
    const ConjuntoTeste* Teste;                  // --teste as read, or nullptr
    std::FILE* Saida;                            // the table, and the lines with --json
    std::FILE* Erros;                            // progress and warnings
    std::optional<std::string> Aviso;            // the pattern file's warning
    std::unique_ptr<ArquivoLinhas> ArquivoJson;  // --saida
    std::unique_ptr<ArquivoLinhas> Csv;          // --csv
    TabelaGrade Tabela;                          // every finished run, resumed ones included
    std::vector<bool> Feitas;          // (runs) those resumed; read by the threads, not changed
    int64_t DaParte = 0;               // runs of the share (of the grid without --parte)
    int64_t AFazer = 0;                // of them not resumed
    int64_t Concluidas = 0;            // runs finished by this program
    std::mutex Trava;                  // held by the run writing its results
    std::optional<std::string> Falha;  // the refused run or the failed write that stops all
    std::atomic<bool> Falhou{false};   // Falha is set: no run is handed out any more
    const CaminhoSimd Caminho;         // the lanes of double runs
    int64_t PorGrupo = 1;              // the most runs handed to a thread at once
    std::mutex TravaDistribuicao;      // held while a group is handed out
    int64_t Proxima = 0;               // the next run of the share to hand out, from 0
};

}  // namespace

std::vector<ResultadoExecucao> ExecutaGrupo(const Grade& grade, const OpcoesExperimento& opcoes,
                                            std::span<const int64_t> posicoes,
                                            const DescricaoTreino& treino,
                                            const DescricaoPadroes& padroes, char separador,
                                            CaminhoSimd caminho, const PedidoInterrupcao* abandono,
                                            const PedidoInterrupcao* semNovas,
                                            const ConjuntoTeste* conjunto) {
    std::vector<ResultadoExecucao> execucoes(posicoes.size());
    std::vector<std::unique_ptr<EstadoPrograma>> estados(posicoes.size());
    std::vector<EstadoPrograma*> prontos;  // those that may train, in order
    for (std::size_t i = 0; i < posicoes.size(); ++i) {
        ResultadoExecucao& execucao = execucoes[i];
        RegistroExecucao& registro = execucao.Registro;
        registro.Posicao = posicoes[i];
        registro.Semente =
            opcoes.Sementes[static_cast<std::size_t>(posicoes[i] % grade.NumSementes)];
        registro.PrecisaoDoTreino = grade.PrecisaoDoTreino;
        try {
            estados[i] = std::make_unique<EstadoPrograma>(
                std::make_shared<FonteAleatoria>(registro.Semente), separador);
            estados[i]->DefinePrecisao(grade.PrecisaoDoTreino, caminho);
            const Configuracao& configuracao =
                grade.Configuracoes[grade.ConfiguracaoDa(posicoes[i])];
            estados[i]->DefineRuido(configuracao.Ruido);
            const ResultadoComando resultado =
                PreparaExecucao(*estados[i], configuracao, treino, padroes);
            execucao.Aviso = resultado.Aviso;
            execucao.Recusa = resultado.Recusa;
        } catch (const std::bad_alloc&) {
            execucao.Recusa = MensagemSemMemoria;
        } catch (const std::exception& erro) {
            execucao.Recusa = erro.what();
        }
        if (!execucao.Recusa) prontos.push_back(estados[i].get());
    }

    std::vector<bool> feitas;
    try {
        feitas = EstadoPrograma::TreinaJuntos(prontos, abandono, semNovas);
    } catch (const std::exception& erro) {
        const bool semMemoria = dynamic_cast<const std::bad_alloc*>(&erro) != nullptr;
        for (ResultadoExecucao& execucao : execucoes)
            if (!execucao.Recusa) execucao.Recusa = semMemoria ? MensagemSemMemoria : erro.what();
        return execucoes;
    }
    for (std::size_t i = 0, j = 0; i < execucoes.size(); ++i) {
        ResultadoExecucao& execucao = execucoes[i];
        if (execucao.Recusa) continue;
        const bool feita = feitas[j++];
        const PainelTreinamento& painel = estados[i]->ObtemPainel();
        // A run cut short by `abandono` has no results; one that ended as asked has.
        if (!feita || painel.Interrompido) {
            execucao.Abandonada = true;
            continue;
        }
        RegistroExecucao& registro = execucao.Registro;
        execucao.Textos = {painel.TextoErroMedio, painel.Dica};
        registro.Rodadas = painel.Posicao;
        registro.TaxaAlcancada = painel.TaxaAlcancada;
        registro.Divergiu = !std::isfinite(painel.ErroMedio);
        registro.ErroMedio = ErroComoEscrito(painel.ErroMedio);
        try {
            const ResultadoTeste teste = TestaPadroes(*estados[i]->ObtemRede(), CelulasTrocadas);
            registro.PadroesCertos = teste.PadroesCertos;
            registro.NumPadroes = static_cast<int32_t>(teste.Padroes.size());
            registro.Variantes = teste.Variantes;
            registro.VariantesCertas = teste.VariantesCertas;
            if (conjunto)
                registro.AcertoTeste = static_cast<double>(
                    TestaConjunto(LeituraExata(estados[i]->ObtemRede()->MontaPesos()),
                                  conjunto->ObtemDesenhos())
                        ->Acerto());
        } catch (const std::bad_alloc&) {
            execucao.Recusa = MensagemSemMemoria;
        } catch (const std::exception& erro) {
            execucao.Recusa = erro.what();
        }
    }
    return execucoes;
}

int ExecutaSubcomandoExperimento(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros) {
    const OpcoesExperimento& opcoes = linha.Experimento;
    const bool emJson = linha.Gerais.Json;
    DescricaoTreino treino;
    DescricaoPadroes padroes;
    std::optional<DescricaoTeste> teste;
    try {
        treino = LeTreino(ArquivoEntrada::Abre(opcoes.Treino));
        padroes = LePadroes(ArquivoEntrada::Abre(opcoes.Padroes));
        if (!opcoes.Teste.empty()) teste = LeTeste(ArquivoEntrada::Abre(opcoes.Teste));
        if (teste && teste->Desenhos.empty())
            throw ErroLumivarta("o conjunto de teste \"" + opcoes.Teste + "\" não tem desenhos");
    } catch (const ErroLumivarta& erro) {
        return Recusa(erro.what(), emJson, saida, erros);
    }
    const Grade grade = MontaGrade(opcoes, treino, padroes, linha.Gerais.PrecisaoDoTreino,
                                   teste ? &*teste : nullptr);
    const std::optional<ConjuntoTeste> conjunto =
        teste ? std::optional<ConjuntoTeste>(ConjuntoTeste(*teste)) : std::nullopt;

    // A refusal is the same for every setting (it comes from the files), so the first tells it
    // before any run is made.
    EstadoPrograma ensaio(std::make_shared<FonteAleatoria>(0), linha.Gerais.Separador);
    const ResultadoComando preparo =
        PreparaExecucao(ensaio, grade.Configuracoes.front(), treino, padroes);
    if (preparo.Recusado()) return Recusa(*preparo.Recusa, emJson, saida, erros);

    Varredura varredura(linha, grade, treino, padroes, conjunto ? &*conjunto : nullptr, saida,
                        erros);
    try {
        varredura.Prepara(preparo.Aviso);
    } catch (const ErroLumivarta& erro) {
        return Recusa(erro.what(), emJson, saida, erros);
    }
    return varredura.Executa();
}
