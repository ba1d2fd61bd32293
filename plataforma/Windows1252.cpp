/*
 * Converts text between UTF-8 and one-byte Windows-1252, and finds the first character that cannot
 * make the trip. The two functions that read UTF-8 walk it with DecodificaUtf8 and ask
 * ByteWindows1252 about each character, so they agree on what can be stored; one throws at the
 * first misfit, the other returns it. The way back looks up bytes 0x80 to 0x9F in the table and
 * appends each character as UTF-8.
 */
#include "plataforma/Windows1252.h"

#include <cstdint>

#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"

namespace {

// Needs `c` below 0x10000, as there is no four-byte form; the table's largest entry is 0x2122. The
// euro sign, 0x20AC, becomes E2 82 AC.
void AcrescentaUtf8(std::string& texto, char32_t c) {
    if (c < 0x80) {
        texto += static_cast<char>(c);
    } else if (c < 0x800) {
        texto += static_cast<char>(0xC0 | (c >> 6));
        texto += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        texto += static_cast<char>(0xE0 | (c >> 12));
        texto += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        texto += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character as the user reads it in a message: "ā" (U+0101).
std::string DescreveCaractere(std::string_view texto, const CaractereUtf8& c, std::size_t pos) {
    std::string codigo = FormataHexa(static_cast<int64_t>(c.Codigo), 4);
    // Control characters are shown by their code alone.
    if (c.Codigo < 0x20 || (c.Codigo >= 0x7F && c.Codigo < 0xA0)) return "U+" + codigo;
    return "\"" + std::string(texto.substr(pos, c.Tamanho)) + "\" (U+" + codigo + ")";
}

}  // namespace

std::string ConverteParaWindows1252(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const CaractereUtf8 c = DecodificaUtf8(utf8, pos);
        // Must be tested before going on: an invalid sequence has length 0, so `pos` would stay
        // put and the loop would not end.
        if (c.Tamanho == 0)
            throw ErroConversao("O texto tem o byte 0x" +
                                FormataHexa(static_cast<unsigned char>(utf8[pos]), 2) +
                                ", que não forma um caractere UTF-8 válido.");
        const int b = ByteWindows1252(c.Codigo);
        if (b < 0)
            throw ErroConversao("O caractere " + DescreveCaractere(utf8, c, pos) +
                                " não existe na codificação Windows-1252 dos arquivos.");
        bytes += static_cast<char>(b);
        pos += c.Tamanho;
    }
    return bytes;
}

std::string ConverteDeWindows1252(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 4);
    for (const char byte : bytes) {
        // Unsigned first: where char is signed, bytes from 0x80 up would be negative and miss the
        // table.
        const auto b = static_cast<unsigned char>(byte);
        AcrescentaUtf8(utf8, b >= 0x80 && b < 0xA0 ? CaracteresDe80a9F[b - 0x80] : b);
    }
    return utf8;
}

std::string PrimeiroCaractereForaDoWindows1252(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const CaractereUtf8 c = DecodificaUtf8(utf8, pos);
        if (c.Tamanho == 0) return std::string(utf8.substr(pos, 1));
        if (ByteWindows1252(c.Codigo) < 0) return std::string(utf8.substr(pos, c.Tamanho));
        pos += c.Tamanho;
    }
    return {};
}
