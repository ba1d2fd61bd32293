#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "plataforma/ArquivoTexto.h"

// The one dialect of every CSV table both programs write, so that a spreadsheet or a data tool
// reads them all alike: UTF-8 without a byte-order mark, LF after every row, the cells separated
// by ';' when the decimal separator is ',' and by ',' otherwise. A cell holding the cell
// separator or a quote is quoted, its quotes doubled; a cell never holds a line end.

// The cell separator that goes with the decimal separator `separadorDecimal`.
char SeparadorCelulas(char separadorDecimal);

// One row of the table, in UTF-8, without its line end.
std::string MontaLinhaCsv(std::span<const std::string> celulas, char separadorDecimal);

// A CSV table built in memory and written at once, as ArquivoSaida writes: the target is left as
// it was unless the whole table reached it.
class TabelaCsv {
  public:
    // An empty table that Salva will write under `nomeArquivo`, its numbers written by the caller
    // with `separadorDecimal`.
    TabelaCsv(std::string nomeArquivo, char separadorDecimal);

    // Appends a row of `celulas` (none for an empty line). Throws ErroArquivo naming the file and
    // the row for a cell with a line end.
    void EscreveLinha(std::span<const std::string> celulas);
    void EscreveLinha(std::initializer_list<std::string> celulas) {
        EscreveLinha(std::span<const std::string>(celulas.begin(), celulas.size()));
    }
    // Writes the table as ArquivoSaida::Salva does; throws ErroArquivo.
    void Salva() const { Arquivo.Salva(); }

    char ObtemSeparadorDecimal() const { return SeparadorDecimal; }
    // The bytes Salva writes.
    const std::string& ObtemConteudo() const { return Arquivo.ObtemConteudo(); }

  private:
    ArquivoSaida Arquivo;   // the rows, UTF-8 with LF
    char SeparadorDecimal;  // the numbers' decimal separator, which sets the cells' separator
};
