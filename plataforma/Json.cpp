/*
 * Builds JSON text by appending strings, with no tree of values. Each typed method of the object
 * turns its value into finished JSON text and hands it to Membro, which keeps it beside its
 * escaped key; Escreve then only joins the pairs. Since values are converted when they are added,
 * nothing is escaped or checked at the end.
 */
#include "plataforma/Json.h"

#include <cmath>

#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"

std::string TextoJson(std::string_view texto) {
    static constexpr char Hexa[] = "0123456789abcdef";
    std::string saida = "\"";
    for (std::size_t i = 0; i < texto.size();) {
        // Unsigned, because as a negative char a byte from 0x80 up would pass the test for control
        // characters and give a bad index into Hexa.
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c == '"' || c == '\\') {
            saida += '\\';
            saida += static_cast<char>(c);
        } else if (c == '\n') {
            saida += "\\n";
        } else if (c == '\r') {
            saida += "\\r";
        } else if (c == '\t') {
            saida += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            saida += "\\u00";
            saida += Hexa[c >> 4];
            saida += Hexa[c & 0xF];
        } else if (c >= 0x80) {
            const std::size_t comprimento = DecodificaUtf8(texto, i).Tamanho;
            // Only one byte is skipped, so a valid character right after the bad byte is still
            // kept.
            if (comprimento == 0) {
                saida += "\\ufffd";
                ++i;
                continue;
            }
            saida.append(texto.substr(i, comprimento));
            i += comprimento;
            continue;
        } else {
            saida += static_cast<char>(c);
        }
        ++i;
    }
    saida += '"';
    return saida;
}

std::string RealJson(long double valor) {
    // JSON has no way to write infinity or NaN; null keeps the key present in the object.
    if (!std::isfinite(valor)) return "null";
    return FormataGeral(valor, '.');
}

// The key is escaped here, but valorJson goes in as it is and must already be JSON text. Repeated
// keys are not looked for, and LeJson refuses an object that has one.
ObjetoJson& ObjetoJson::Membro(std::string_view chave, std::string valorJson) {
    Membros.emplace_back(TextoJson(chave), std::move(valorJson));
    return *this;
}

ObjetoJson& ObjetoJson::Texto(std::string_view chave, std::string_view valor) {
    return Membro(chave, TextoJson(valor));
}

ObjetoJson& ObjetoJson::Inteiro(std::string_view chave, int64_t valor) {
    return Membro(chave, FormataInteiro(valor));
}

ObjetoJson& ObjetoJson::Real(std::string_view chave, long double valor) {
    return Membro(chave, RealJson(valor));
}

ObjetoJson& ObjetoJson::Booleano(std::string_view chave, bool valor) {
    return Membro(chave, valor ? "true" : "false");
}

ObjetoJson& ObjetoJson::Nulo(std::string_view chave) { return Membro(chave, "null"); }

namespace {

// Joins what escreve returns for each element, which must be JSON text already. The comma goes
// before every element but the first, so an empty list gives "[]".
template <typename Lista, typename Escritor>
std::string ListaJson(const Lista& valores, Escritor escreve) {
    std::string saida = "[";
    for (std::size_t i = 0; i < valores.size(); ++i) {
        if (i > 0) saida += ',';
        saida += escreve(valores[i]);
    }
    return saida + "]";
}

}  // namespace

ObjetoJson& ObjetoJson::Textos(std::string_view chave, const std::vector<std::string>& valores) {
    return Membro(chave, ListaJson(valores, [](const std::string& v) { return TextoJson(v); }));
}

ObjetoJson& ObjetoJson::Inteiros(std::string_view chave, const std::vector<int32_t>& valores) {
    return Membro(chave, ListaJson(valores, [](int32_t v) { return FormataInteiro(v); }));
}

ObjetoJson& ObjetoJson::Reais(std::string_view chave, const std::vector<long double>& valores) {
    return Membro(chave, ListaJson(valores, [](long double v) { return RealJson(v); }));
}

// Each object is written out now, so members added to it afterwards do not appear here.
ObjetoJson& ObjetoJson::Objetos(std::string_view chave, const std::vector<ObjetoJson>& valores) {
    return Membro(chave, ListaJson(valores, [](const ObjetoJson& v) { return v.Escreve(); }));
}

ObjetoJson& ObjetoJson::Linhas(std::string_view chave,
                               const std::vector<std::vector<int64_t>>& linhas) {
    // The outer call writes the rows and the inner one the numbers of a row; an empty row stays as
    // "[]".
    return Membro(chave, ListaJson(linhas, [](const std::vector<int64_t>& linha) {
                      return ListaJson(linha, [](int64_t v) { return FormataInteiro(v); });
                  }));
}

// Changes nothing, so it can be called again after more members are added; with none it gives
// "{}".
std::string ObjetoJson::Escreve() const {
    std::string saida = "{";
    for (std::size_t i = 0; i < Membros.size(); ++i) {
        if (i > 0) saida += ',';
        saida += Membros[i].first + ":" + Membros[i].second;
    }
    return saida + "}";
}
