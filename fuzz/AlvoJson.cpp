#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Verifica.h"
#include "plataforma/Erros.h"
#include "plataforma/LeituraJson.h"

namespace {

// The lists and objects nested in `valor`, itself included.
int Profundidade(const ValorJson& valor) {
    int dentro = 0;
    for (const ValorJson& item : valor.Lista) dentro = std::max(dentro, Profundidade(item));
    for (const auto& [chave, membro] : valor.Objeto)
        dentro = std::max(dentro, Profundidade(membro));
    const bool composto = valor.Tipo == TipoJson::Lista || valor.Tipo == TipoJson::Objeto;
    return dentro + (composto ? 1 : 0);
}

}  // namespace

// Any bytes as one JSON text, as a line of --saida or of a share is read: refused with
// ErroLumivarta, or read into a value no deeper than the reader allows; blanks around the text
// change neither.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
    bool aceito = false;
    try {
        VERIFICA(Profundidade(LeJson(texto)) <= 64);
        aceito = true;
    } catch (const ErroLumivarta&) {
    }
    bool comBrancos = false;
    try {
        LeJson(" \t" + std::string(texto) + "\r\n");
        comBrancos = true;
    } catch (const ErroLumivarta&) {
    }
    VERIFICA(aceito == comBrancos);
    return 0;
}
