#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
// same table, to the byte. Its memory does not grow with what each setting's row needs beyond its
// counts (16 bytes) and the values its medians are taken of: no setting holds an object of its
// own, and values that repeat within a setting are kept once with their count.
class TabelaGrade {
  public:
    // A table of `numConfiguracoes` settings with `numSementes` seeds each, without runs. The
    // counts of a setting take memory only once a run of it is counted.
    TabelaGrade(int64_t numConfiguracoes, int64_t numSementes);

    // Counts the run `registro` in the row of its setting.
    void Acrescenta(const RegistroExecucao& registro);
    // Runs counted.
    int64_t Execucoes() const { return TotalExecucoes; }

    // The table for people, then the best setting by each column and the footer; the numbers
    // with the decimal separator `separador`. `grade` gives the settings' values. The text is
    // handed to `escreve` piece by piece, a row at a time.
    void EscreveTexto(const Grade& grade, const RodapeTabela& rodape, char separador,
                      const std::function<void(std::string_view)>& escreve);
    // The same, whole.
    std::string Texto(const Grade& grade, const RodapeTabela& rodape, char separador);
    // One JSON object per row ("passo":"configuracao"), then the summary ("passo":"resumo"),
    // each handed to `escreve` as it is made.
    void EscreveJson(const Grade& grade, const RodapeTabela& rodape,
                     const std::function<void(const ObjetoJson&)>& escreve);
    // The same objects, all.
    std::vector<ObjetoJson> Json(const Grade& grade, const RodapeTabela& rodape);

  private:
    // A value of a median that repeats, with how many runs of the setting have it.
    struct ValorContado {
        long double Valor;
        int32_t Configuracao;
        int32_t Vezes;
    };
    // A value of a median that seldom repeats, one per run, in 12 bytes.
#pragma pack(push, 4)
    struct ValorDistinto {
        double Valor;
        int32_t Configuracao;
    };
#pragma pack(pop)
    // A row as shown: a value for every column.
    using Linha = std::vector<ValorColuna>;
    // The row of a best column: the first best setting, its value and how many share it.
    struct Melhor {
        std::optional<std::size_t> Indice;
        ValorColuna Valor;
        int64_t Empatadas = 0;  // other settings as good
    };
    // What the rows give over all of them: the best row of each column and the counts' totals.
    struct Apuracao {
        std::vector<Melhor> Melhores;  // (columns)
        std::vector<int64_t> Totais;   // (columns) the counts over every row
    };

    // Hands every row, in the grid's order, to `recebe` with its index; the rows are made one at
    // a time from the counts and the sorted values.
    void PercorreLinhas(const std::function<void(std::size_t i, const Linha& linha)>& recebe);
    // Counts `linha`, the row `i`, into `apuracao`.
    static void Apura(Apuracao& apuracao, std::size_t i, const Linha& linha);
    // Which columns the table shows: all but those shown only with values that have none (the
    // test set's, without --teste).
    std::vector<bool> Mostradas() const;
    // Merges the repeated values of `valores` (by setting, then value), sorting them.
    static void Compacta(std::vector<ValorContado>& valores);

    int64_t NumConfiguracoes;    // rows
    int64_t NumSementes;         // seeds per setting
    std::size_t PorLinha;        // counts kept per row: its runs, then each counting column's
    std::unique_ptr<int32_t[], void (*)(void*)> Contagens;  // (settings, PorLinha)
    std::vector<std::vector<ValorContado>> Contadas;        // (Mediana columns) their values
    std::vector<std::size_t> Compactadas;                   // (Mediana columns) sizes when merged
    std::vector<std::vector<ValorDistinto>> Distintas;      // (MedianaDeDistintos columns)
    int64_t TotalExecucoes = 0;                             // runs counted in every row
};
