/*
 * Walks UTF-8 text one decoded character at a time and builds an escaped copy, which is what the
 * writer sends to the stream.
 */
#include "lote/TextoSimples.h"

#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"

std::string SemControles(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    for (std::size_t pos = 0; pos < texto.size();) {
        const CaractereUtf8 c = DecodificaUtf8(texto, pos);
        const bool controle = c.Tamanho > 0 && c.Codigo != U'\n' &&
                              (c.Codigo < 0x20 || (c.Codigo >= 0x7F && c.Codigo < 0xA0));
        if (c.Tamanho == 0 || controle) {
            // A control character is named by its code, a stray byte by its value.
            const int64_t valor =
                c.Tamanho == 0 ? static_cast<unsigned char>(texto[pos]) : c.Codigo;
            saida += "\\x" + FormataHexa(valor, 2);
            // An undecodable byte has size 0, so pos must still move by 1 or the loop would never
            // end. U+0085 takes two bytes, skipped together, and gives one "\x85".
            pos += c.Tamanho == 0 ? 1 : c.Tamanho;
        } else {
            saida.append(texto.substr(pos, c.Tamanho));
            pos += c.Tamanho;
        }
    }
    return saida;
}

void EscreveTexto(std::FILE* saida, std::string_view texto) {
    std::fputs(SemControles(texto).c_str(), saida);
}
