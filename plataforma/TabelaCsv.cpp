/*
 * Joins cells into CSV rows and appends each to the table's output file, the decimal separator
 * given at construction deciding the cell separator.
 */
#include "plataforma/TabelaCsv.h"

char SeparadorCelulas(char separadorDecimal) { return separadorDecimal == ',' ? ';' : ','; }

std::string MontaLinhaCsv(std::span<const std::string> celulas, char separadorDecimal) {
    const char separador = SeparadorCelulas(separadorDecimal);
    std::string linha;
    for (std::size_t i = 0; i < celulas.size(); ++i) {
        if (i > 0) linha += separador;
        const std::string& celula = celulas[i];
        // With ',' as decimal separator the cell 1,5 stays bare, since ';' parts the cells; a line
        // end alone does not cause quoting here.
        if (celula.find(separador) == std::string::npos && celula.find('"') == std::string::npos) {
            linha += celula;
            continue;
        }
        linha += '"';
        // Doubling keeps an inner quote from closing the cell: a"b becomes "a""b".
        for (const char c : celula) linha += c == '"' ? std::string("\"\"") : std::string(1, c);
        linha += '"';
    }
    return linha;
}

TabelaCsv::TabelaCsv(std::string nomeArquivo, char separadorDecimal)
    : Arquivo(std::move(nomeArquivo), ArquivoSaida::Codificacao::Utf8ComLf),
      SeparadorDecimal(separadorDecimal) {}

void TabelaCsv::EscreveLinha(std::span<const std::string> celulas) {
    Arquivo.EscreveLinha(MontaLinhaCsv(celulas, SeparadorDecimal));
}
