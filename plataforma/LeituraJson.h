#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class TipoJson { Nulo, Booleano, Numero, Texto, Lista, Objeto };

// A JSON value, read by a small reader that accepts exactly the grammar of RFC 8259.
struct ValorJson {
    TipoJson Tipo = TipoJson::Nulo;
    bool Booleano = false;
    long double Numero = 0;  // read as LeReal reads the number's text
    std::string Texto;
    std::vector<ValorJson> Lista;
    std::map<std::string, ValorJson> Objeto;

    // The member `chave` of an object. Throws ErroLumivarta "falta a chave "chave"" when there is
    // none.
    const ValorJson& operator[](const std::string& chave) const;
    const ValorJson& operator[](std::size_t indice) const { return Lista.at(indice); }
    bool Tem(const std::string& chave) const { return Objeto.count(chave) > 0; }
};

// Reads one JSON text; throws ErroLumivarta naming the position of a fault. Lists and objects
// nested more than 64 deep are refused.
ValorJson LeJson(std::string_view texto);
// One JSON object per line of `saida`, every line ended by "\n".
std::vector<ValorJson> LeLinhasJson(const std::string& saida);
