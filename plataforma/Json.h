#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of `texto` as a JSON string, quotes included. The text is UTF-8; quotes, backslashes
// and control characters are escaped, and a byte that is not valid UTF-8 becomes U+FFFD, so the
// output is always valid JSON whatever a file name holds.
std::string TextoJson(std::string_view texto);

// A real as a JSON number, always with "." (15 significant digits); null when not finite.
std::string RealJson(long double valor);

// One JSON object written on one line, its keys in the order they were added.
class ObjetoJson {
  public:
    ObjetoJson& Texto(std::string_view chave, std::string_view valor);
    ObjetoJson& Inteiro(std::string_view chave, int64_t valor);
    ObjetoJson& Real(std::string_view chave, long double valor);
    ObjetoJson& Booleano(std::string_view chave, bool valor);
    ObjetoJson& Nulo(std::string_view chave);
    ObjetoJson& Textos(std::string_view chave, const std::vector<std::string>& valores);
    ObjetoJson& Inteiros(std::string_view chave, const std::vector<int32_t>& valores);
    ObjetoJson& Reais(std::string_view chave, const std::vector<long double>& valores);
    ObjetoJson& Objetos(std::string_view chave, const std::vector<ObjetoJson>& valores);
    // A list of lists of integers, one inner list per row: [[1,0],[0,1]].
    ObjetoJson& Linhas(std::string_view chave, const std::vector<std::vector<int64_t>>& linhas);

    // "{"passo":"treinar",...}" without a line end.
    std::string Escreve() const;

  private:
    ObjetoJson& Membro(std::string_view chave, std::string valorJson);

    std::vector<std::pair<std::string, std::string>> Membros;  // key and its value as JSON text
};
