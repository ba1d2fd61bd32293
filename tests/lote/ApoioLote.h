#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// What one run of lumivarta-lote left behind.
struct Execucao {
    int Status = -1;    // the exit status; -1 when the program did not exit normally
    std::string Saida;  // standard output
    std::string Erros;  // standard error
};

// Runs the built lumivarta-lote in `pasta` with `argumentos`, standard output and standard error
// caught in files (so neither is a terminal), under the environment `ambiente` ("LC_ALL=C"; the
// program's locale comes only from there).
Execucao ExecutaLote(const std::string& pasta, const std::vector<std::string>& argumentos,
                     const std::vector<std::string>& ambiente = {"LC_ALL=C"});

// The same, its standard output read as it comes: 50 ms after it holds `marca`, the program gets
// SIGINT.
Execucao ExecutaLoteInterrompido(const std::string& pasta,
                                 const std::vector<std::string>& argumentos,
                                 const std::string& marca);

// The same with a pseudo-terminal as standard input, output and error; everything the program
// wrote comes back in Saida.
Execucao ExecutaLoteNoTerminal(const std::string& pasta,
                               const std::vector<std::string>& argumentos);

enum class TipoJson { Nulo, Booleano, Numero, Texto, Lista, Objeto };

// A JSON value, read by a small reader that accepts exactly the grammar of RFC 8259.
struct ValorJson {
    TipoJson Tipo = TipoJson::Nulo;
    bool Booleano = false;
    double Numero = 0;
    std::string Texto;
    std::vector<ValorJson> Lista;
    std::map<std::string, ValorJson> Objeto;

    // The member `chave` of an object; fails the test (and gives a null) when it is missing.
    const ValorJson& operator[](const std::string& chave) const;
    const ValorJson& operator[](std::size_t indice) const { return Lista.at(indice); }
    bool Tem(const std::string& chave) const { return Objeto.count(chave) > 0; }
};

// Reads one JSON text; throws std::runtime_error naming the position of a fault.
ValorJson LeJson(std::string_view texto);
// One JSON object per line of `saida`.
std::vector<ValorJson> LeLinhasJson(const std::string& saida);

// The fixture `nome` of tests/fixtures/lote copied into `pasta`.
void CopiaFixture(const std::string& pasta, const std::string& nome);
