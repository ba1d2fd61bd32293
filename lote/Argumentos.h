#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "learning/Precisao.h"
#include "learning/TreinoDuplo.h"
#include "tipos/TiposRede.h"

// A command line that does not say what to do: the program answers with the reason, a pointer to
// --help and status 2. The reason is a fragment, "passo desconhecido: "voar""; MensagemDeUso makes
// the sentence.
class ErroUso : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct DefinicaoPasso;

// One step of the sequence with its arguments already checked.
struct Passo {
    const DefinicaoPasso* Definicao = nullptr;  // its row of the step table: name, reader, runner
    std::string Identificacao;                  // criar-rede: the network's identification
    std::vector<int32_t> Camadas;               // criar-rede: hidden layers' node counts, in order
    std::string Arquivo;                        // carregar-* and salvar-*: the file as given
    bool LeEntradaPadrao = false;               // carregar-*: the file is standard input ("-")
    TEntrada Entrada{};                         // classificar: the drawing
    int32_t K = 1;                              // testar: cells flipped in every variant
    // testar with a range (testar 0-10): the last K; -1 for one K alone. gerar-teste: K and M.
    int32_t KMaximo = -1;
    int64_t M = 0;         // gerar-teste: variants of each pattern
    int64_t Amostras = 0;  // testar with a range: variants sampled per level
};

// The arguments that follow one step's name on the command line, handed to the step's reader,
// which takes them in order.
class ArgumentosPasso {
  public:
    // The arguments after `posicao` of `argumentos`, for the step `nomePasso`; each argument
    // taken moves `posicao` past it.
    ArgumentosPasso(const std::vector<std::string>& argumentos, std::size_t& posicao,
                    std::string_view nomePasso);

    // Takes the next argument, which must be there and not be an option; otherwise throws
    // ErroUso "NOME precisa de `oQue`".
    const std::string& Obrigatorio(const std::string& oQue);
    // Takes the next argument when it is made of digits only (an optional count); otherwise takes
    // nothing and gives nothing.
    std::optional<std::string> ContagemOpcional();
    // The same for a count or a range of counts, "0-10".
    std::optional<std::string> FaixaOpcional();

  private:
    const std::vector<std::string>& Argumentos;  // the whole command line after the program's name
    std::size_t& Posicao;                        // the next argument to read, shared with the line
    std::string NomePasso;                       // the step whose arguments these are
};

struct OpcoesGerais {
    bool Json = false;                // one JSON object per step on standard output
    bool Continuar = false;           // a refused step does not end the run
    char Separador = ',';             // decimal separator of files and texts
    std::optional<uint32_t> Semente;  // fixed seed of the random source
    int32_t Ruido = 0;                // --ruido: cells flipped per presentation by treinar
    std::optional<int32_t> Paciencia;  // --paciencia: treinar's stop on the test error
    std::optional<int64_t> Amostras;   // --amostras: testar A-B's sample per level
    // --precisao: how treinar and experimento train.
    Precisao PrecisaoDoTreino = Precisao::Exata;
    // The lanes of the double runs: not an option, but LUMIVARTA_SIMD's path or the widest
    // (CaminhoDoAmbiente), set by the program before any step when the precision is double.
    CaminhoSimd Caminho = CaminhoSimd::Escalar;
};

// The runs of one lumivarta-lote: enough for a sweep of days; a typo is refused. Every line read
// back is held to the same bounds before anything is made for what it claims.
constexpr int64_t MaximoExecucoes = 10000000;
// Seeds of one experiment, and shares a grid may be cut into.
constexpr int64_t MaximoSementes = 1000000;
constexpr int32_t MaximoPartes = 1000000;

// A share of a grid: the runs whose position is Indice modulo Total.
struct ParteGrade {
    int32_t Indice = 0;  // from 0 to Total - 1, as a job array numbers its tasks
    int32_t Total = 1;   // how many shares the grid is cut into
};

// experimento: every setting of the lists, each with every seed. An empty list of parameters
// takes the value of the parameter file.
struct OpcoesExperimento {
    std::vector<std::vector<int32_t>> Camadas;  // one topology per item: hidden nodes per layer
    std::string Treino;                         // the parameter file
    std::string Padroes;                        // the pattern file
    std::vector<double> Momentos;               // --momento, in the order given
    std::vector<double> Aprendizados;           // --aprendizado
    std::vector<double> TaxasErro;              // --taxa-erro, percent
    std::vector<int32_t> Rodadas;               // --rodadas
    std::vector<int32_t> Ruidos;                // --ruido: cells flipped per presentation
    std::string Teste;                          // --teste: the test set every run is read on
    std::vector<uint32_t> Sementes;             // one run per seed of every setting, in this order
    int32_t Paralelo = 1;                       // runs at the same time
    std::optional<ParteGrade> Parte;            // --parte: only this share of the grid
    std::string Saida;                          // --saida: the runs' JSON lines as they finish
    std::string Retomar;                        // --retomar: the runs already made, not run again
    std::string Csv;                            // --csv: one row per run
    bool Verboso = false;  // --verboso: how the runs are made (threads, precision) on stderr
};

// juntar: the JSON lines of the shares of one grid merged into its table.
struct OpcoesJuntar {
    std::vector<std::string> Arquivos;  // the files, in the order given
    std::string Csv;                    // --csv: one row per run
};

struct LinhaDeComando {
    bool Ajuda = false;            // --help: describe every step and stop
    bool Versao = false;           // --version: name the program's version and stop
    bool ModoExperimento = false;  // the experimento subcommand instead of a sequence of steps
    bool ModoJuntar = false;       // the juntar subcommand
    OpcoesGerais Gerais;
    std::vector<Passo> Passos;      // the sequence, in order
    OpcoesExperimento Experimento;  // with ModoExperimento
    OpcoesJuntar Juntar;            // with ModoJuntar
};

// Reads the arguments after the program's name. `separadorPadrao` and `nucleos` are the defaults
// of --separador and --paralelo. Throws ErroUso with a short Portuguese reason.
LinhaDeComando LeLinhaDeComando(const std::vector<std::string>& argumentos, char separadorPadrao,
                                int32_t nucleos);

// What a malformed command line shows on standard error: "lumivarta-lote: <reason>." and a line
// pointing to --help.
std::string MensagemDeUso(const ErroUso& erro);
// Every step of the step table and every option, each with an example.
std::string TextoAjuda();

// A whole number from `minimo` to `maximo` in plain digits; `oQue` names it in the ErroUso.
int32_t LeNumero(const std::string& texto, int32_t minimo, int32_t maximo, const std::string& oQue);
// A drawing written as in a pattern file, row by row: "+1-1-1+1" per row, 20 values in all, with
// or without "/" or "," between the rows. Throws ErroUso.
TEntrada LeDesenho(const std::string& texto);
// Hidden layers' node counts: "10", "20,7,3" or "20-7-3". Throws ErroUso.
std::vector<int32_t> LeCamadas(const std::string& texto);
// A list of reals of 0 or more, with "," or "." as the decimal point: "0.5,0.9" or "0,5;0,9"
// (with ";" between the items, "," is a decimal point). "0,5" alone could be either and is
// refused. `oQue` names the list in the ErroUso.
std::vector<double> LeReais(const std::string& texto, const std::string& oQue);
// Seeds: "1-20", "7" or a list of both separated by ",": "1-5,9,12-13". Throws ErroUso.
std::vector<uint32_t> LeSementes(const std::string& texto);
