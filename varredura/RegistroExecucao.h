#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lote/Argumentos.h"
#include "plataforma/Json.h"
#include "varredura/Grade.h"

// Cells flipped in the test of every run: one, so each pattern has 20 variants.
constexpr int32_t CelulasTrocadas = 1;

// One finished run of a grid as its JSON line holds it: all that the table and the CSV are made
// of. The mean error is kept as the line writes it, so a run read back from a file weighs in a
// table exactly as it did when it was made. Each result is written, put in the CSV and read back
// by its row of the field table in RegistroExecucao.cpp.
struct RegistroExecucao {
    int64_t Posicao = 0;          // in the grid, from 0
    uint32_t Semente = 0;         // the seed of its random source
    int32_t Rodadas = 0;          // rounds run
    bool TaxaAlcancada = false;   // it stopped on the error rate
    bool Divergiu = false;        // the final mean error is not a number: the weights overflowed
    double ErroMedio = 0;         // the final mean error to 15 significant digits; NaN if diverged
    int32_t PadroesCertos = 0;    // stored patterns read right
    int32_t NumPadroes = 0;       // stored patterns
    int64_t Variantes = 0;        // variants with one cell flipped
    int64_t VariantesCertas = 0;  // of them read right
    std::optional<double> AcertoTeste;  // with --teste: the test set's share read right, 0 to 1
    Precisao PrecisaoDoTreino = Precisao::Exata;  // how it trained

    // The share right with one cell flipped.
    long double TaxaAcerto() const;
    // Whether every stored pattern is read right.
    bool TodosCertos() const { return NumPadroes > 0 && PadroesCertos == NumPadroes; }
};

// The final mean error `erro` as a record keeps it: rounded to what its JSON line writes, NaN when
// it is not finite.
double ErroComoEscrito(long double erro);

// The texts for people of one run, which the line carries but no table reads.
struct TextosExecucao {
    std::string ErroMedio;  // the error box: 14 decimals with the separator of the run
    std::string Dica;       // the progress bar's hint: "40 de 40"
};

// Adds the keys of a setting to `json`: "camadas", then one per row of ParametrosConfiguracao.
void AcrescentaConfiguracao(ObjetoJson& json, const Configuracao& configuracao);

// The JSON line of the run `registro` of `grade`: the grid's fingerprint and size, the run's
// position, setting and seed, then its results. `parte` is the share that made it; `aviso` the
// pattern file's warning, when there is one.
ObjetoJson JsonDaExecucao(const Grade& grade, const RegistroExecucao& registro,
                          const TextosExecucao& textos, const std::optional<ParteGrade>& parte,
                          const std::optional<std::string>& aviso);

// A run as a JSON line gives it back.
struct ExecucaoLida {
    std::string Impressao;             // the fingerprint of its grid
    int64_t ExecucoesGrade = 0;        // runs in its grid
    int64_t NumConfiguracoes = 0;      // settings in its grid
    Configuracao Valores;              // its setting
    RegistroExecucao Registro;         // its results
    TextosExecucao Textos;             // its texts for people
    std::optional<ParteGrade> Parte;   // the share that made it
    std::optional<std::string> Aviso;  // the pattern file's warning
};

// Reads the lines of `nomeArquivo` (standard input for "-") in order, handing every run to
// `recebe` with its line number; the other lines lumivarta-lote writes for an experiment (a
// table's rows and summary, a refusal) are passed over. Every run is checked whole before it is
// handed over: each value in its range, each against the others (the rounds against the rounds
// asked for and the stop rule, the error against "divergiu", the counts against the patterns),
// and what the line claims (runs, settings, seeds) within what a grid may hold. Throws ErroArquivo
// naming the file and the line for any other line, for a line longer than any run's, for a line
// that asks for more memory than there is, and for a file that is not a regular one (a FIFO, a
// device) without reading it. A last line without its line end (cut off as it was being written)
// is not read: the offset where it starts is returned.
std::optional<int64_t> LeArquivoExecucoes(
    const std::string& nomeArquivo,
    const std::function<void(const ExecucaoLida& execucao, int64_t linha)>& recebe);

// Why the setting `lida` is not `esperada`: the first key that differs, with both values, as in
// ""momento" é 0.1, e não 0.5"; nothing when they are the same as the lines write them.
std::optional<std::string> DiferencaDeConfiguracao(const Configuracao& lida,
                                                   const Configuracao& esperada);

// Throws ErroLumivarta when `lida` is not a run of `grade`, whose seeds are `sementes` and whose
// training set has `numPadroes` patterns: another precision, another grid, or a setting, a seed
// or a pattern count other than what the grid fixes for its position.
void ConfereComAGrade(const ExecucaoLida& lida, const Grade& grade,
                      const std::vector<uint32_t>& sementes, int32_t numPadroes);

// Whether two lines hold the same run: the same grid, position, setting, seed and results (the
// share that made each may differ).
bool MesmaExecucao(const ExecucaoLida& a, const ExecucaoLida& b);

// The CSV of the runs: the header, and the row of one run, each a row of the one CSV dialect
// (MontaLinhaCsv) with the decimal separator `separador`, written with its LF by ArquivoLinhas.
// `indice` is the index of the run's setting `configuracao` in its grid.
std::string CabecalhoCsv(char separador);
std::string LinhaCsv(const Configuracao& configuracao, int64_t indice,
                     const RegistroExecucao& registro, char separador);
