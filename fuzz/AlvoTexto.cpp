#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Verifica.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Windows1252.h"

// Any text as a real, as an integer and as UTF-8 for a file: each is refused with
// ErroConversao or read into a value that is written and read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);

    try {
        const long double valor = LeReal(texto);
        VERIFICA(std::isfinite(valor));
        // Either separator reads the same value.
        std::string trocado(texto);
        for (char& c : trocado) c = c == ',' ? '.' : c == '.' ? ',' : c;
        const long double outro = LeReal(trocado);
        VERIFICA(outro == valor);
        for (const char separador : {',', '.'}) {
            const std::string escrito = FormataGeral(valor, separador);
            VERIFICA(FormataGeral(LeReal(escrito), separador) == escrito);
        }
    } catch (const ErroConversao&) {
    }

    try {
        const int32_t valor = LeInteiro(texto);
        VERIFICA(LeInteiro(FormataInteiro(valor)) == valor);
    } catch (const ErroConversao&) {
    }

    // Every byte string is Windows-1252 text that comes back unchanged through UTF-8.
    VERIFICA(ConverteParaWindows1252(ConverteDeWindows1252(texto)) == texto);
    try {
        const std::string bytes = ConverteParaWindows1252(texto);
        VERIFICA(ConverteDeWindows1252(bytes) == texto);
        VERIFICA(PrimeiroCaractereForaDoWindows1252(texto).empty());
    } catch (const ErroConversao&) {
        VERIFICA(!PrimeiroCaractereForaDoWindows1252(texto).empty());
    }
    return 0;
}
