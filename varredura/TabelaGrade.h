#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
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

// The table of a grid: one row per setting, in the grid's order, with how many runs it made, how
// many read every stored pattern, the median rounds (and how many stopped on the rate), the
// median final error, the median share right with one cell flipped and how many diverged. A run
// that diverged counts only there: it enters no median and no other count. Runs may come in any
// order; the same runs always give the same table, to the byte.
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
    // What a row keeps of its runs: counts, and the values whose medians it shows.
    struct Contagem {
        int64_t Execucoes = 0;
        int64_t TodosCertos = 0;
        int64_t PelaTaxa = 0;
        int64_t Divergiram = 0;
        std::vector<double> Erros;               // final mean errors, sorted when read
        std::map<int32_t, int64_t> Rodadas;      // rounds run -> runs
        std::map<long double, int64_t> Acertos;  // share right with one cell flipped -> runs
    };
    // A row as shown: nothing for a median without runs.
    struct Linha {
        int64_t Execucoes = 0, TodosCertos = 0, PelaTaxa = 0, Divergiram = 0;
        std::optional<long double> Rodadas, Erro, Acerto;  // the medians
    };
    // The row of each best column: the first best setting and how many share its value.
    struct Melhor {
        std::optional<std::size_t> Indice;
        int64_t Empatadas = 0;  // other settings as good
    };
    struct Melhores {
        Melhor TodosCertos, Rodadas, Erro, Acerto, Divergiram;
    };

    std::vector<Linha> Linhas();
    static Melhores EscolheMelhores(const std::vector<Linha>& linhas);

    std::vector<Contagem> Contagens;  // (settings) in the grid's order
    int64_t NumSementes;              // seeds per setting
    int64_t TotalExecucoes = 0;       // runs counted in every row
};
