#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lote/Argumentos.h"
#include "varredura/Grade.h"
#include "varredura/RegistroExecucao.h"

// What the table shows under its rows besides the runs.
struct RodapeTabela {
    int64_t NaoRodaram = 0;            // runs of the grid (or of the share) not in the table
    bool Interrompido = false;         // a signal ended the experiment
    std::optional<ParteGrade> Parte;   // the share of the grid the table is of
    std::optional<std::string> Aviso;  // the pattern file's warning, in the JSON summary
};

// How a column sums up the runs of its row. A run that diverged counts only in Divergiram: it
// enters no other count and no median.
enum class ResumoColuna {
    Execucoes,           // every run of the row
    Divergiram,          // the runs whose final error is not a number
    Conta,               // the runs for which Conta holds
    Mediana,             // the median of Valor; its values repeat, so each is kept with its count
    MedianaDeDistintos,  // the same for values that seldom repeat, kept one per run
};

// Which row is the best by a column. A count is compared as its share of the row's runs; a row
// without runs, or without a median, takes no part.
enum class MelhorColuna { Nenhuma, Maior, Menor };

// A row's value in one column.
struct ValorColuna {
    int64_t Execucoes = 0;               // the row's runs
    int64_t Contagem = 0;                // the runs the column counts
    std::optional<long double> Mediana;  // the median; none without a run that counts
};

// One column of a grid's table after the setting's values: how it sums up the runs of its row,
// what it is called in the table for people and in the row's JSON object, its cell, and how the
// best row by it is chosen, named and written in the summary.
struct ColunaGrade {
    std::string_view Cabecalho;  // the heading: "Erro médio"
    std::string_view Chave;      // the key in the row's JSON object: "mediana_erro_medio"
    std::string_view Nome = {};  // a median's name in the sentence under the rows: "erro médio"
    ResumoColuna Resumo = ResumoColuna::Execucoes;
    // Conta: whether a run counts; a median with it takes only the runs it holds for
    bool (*Conta)(const RegistroExecucao& registro) = nullptr;
    long double (*Valor)(const RegistroExecucao& registro) = nullptr;  // medians: a run's value
    // The cell, with the decimal separator `separador`; a best line shows a count as "3 de 5".
    std::string (*Celula)(const ValorColuna& valor, char separador) = nullptr;
    MelhorColuna Melhor = MelhorColuna::Nenhuma;
    std::string_view NomeMelhor = {};   // the best line's name: "menor erro médio"
    std::string_view ChaveMelhor = {};  // the best row's key in the summary: "melhor_erro_medio"
    bool TotalNoResumo = false;         // a count whose total over the rows the summary also gives
    bool SoComValores = false;  // a median shown only when a run has a value for it (--teste)
};

// Every column, in the table's order.
std::span<const ColunaGrade> ColunasGrade();

// The table of a grid: one row per setting, in the grid's order, with the setting's values and a
// cell for each column of ColunasGrade. Runs may come in any order; the same runs always give the
// same table, to the byte.
class TabelaGrade {
  public:
    // A table of `numConfiguracoes` settings with `numSementes` seeds each, without runs.
    TabelaGrade(int64_t numConfiguracoes, int64_t numSementes);

    // Counts the run `registro` in the row of its setting.
    void Acrescenta(const RegistroExecucao& registro);
    // Runs counted.
    int64_t Execucoes() const { return TotalExecucoes; }

    // The table for people, then the best setting by each column and the footer; the numbers
    // with the decimal separator `separador`. `grade` gives the settings' values.
    std::string Texto(const Grade& grade, const RodapeTabela& rodape, char separador);
    // One JSON object per row ("passo":"configuracao"), then the summary ("passo":"resumo").
    std::vector<ObjetoJson> Json(const Grade& grade, const RodapeTabela& rodape);

  private:
    // What a row keeps of its runs, for the columns in order: the counts of the counting columns,
    // and the values of the medians.
    struct Contagem {
        int64_t Execucoes = 0;
        std::vector<int64_t> Contagens;                        // Divergiram and Conta: runs
        std::vector<std::map<long double, int64_t>> Contadas;  // Mediana: value -> runs
        std::vector<std::vector<double>> Distintas;  // MedianaDeDistintos, sorted when read
    };
    // A row as shown: a value for every column.
    using Linha = std::vector<ValorColuna>;
    // The row of a best column: the first best setting and how many share its value.
    struct Melhor {
        std::optional<std::size_t> Indice;
        int64_t Empatadas = 0;  // other settings as good
    };

    std::vector<Linha> Linhas();
    static Melhor EscolheMelhor(const ColunaGrade& coluna, std::size_t j,
                                const std::vector<Linha>& linhas);

    std::vector<Contagem> Contagens;  // (settings) in the grid's order
    int64_t NumSementes;              // seeds per setting
    int64_t TotalExecucoes = 0;       // runs counted in every row
};
