#include "plataforma/Windows1252.h"

#include <cstdint>

#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// The characters of bytes 0x80 to 0x9F; every other byte is the code point of its own value.
constexpr char32_t Faixa80a9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// The byte that holds `c`, or -1 when Windows-1252 has none.
int ByteDe(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (Faixa80a9F[i] == c) return 0x80 + i;
    return -1;
}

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

// One character decoded from UTF-8 at `pos`: its code point and its length in bytes, or a
// length of 0 when the bytes there are not valid UTF-8 (overlong forms and surrogates included).
struct Caractere {
    char32_t Codigo = 0;
    std::size_t Tamanho = 0;
};

Caractere DecodificaUtf8(std::string_view texto, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1};
    std::size_t tamanho;
    char32_t codigo;
    char32_t minimo;
    if ((b0 & 0xE0) == 0xC0) {
        tamanho = 2, codigo = b0 & 0x1F, minimo = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        tamanho = 3, codigo = b0 & 0x0F, minimo = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        tamanho = 4, codigo = b0 & 0x07, minimo = 0x10000;
    } else {
        return {};
    }
    if (pos + tamanho > texto.size()) return {};
    for (std::size_t i = 1; i < tamanho; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {};
        codigo = (codigo << 6) | (byte(pos + i) & 0x3F);
    }
    if (codigo < minimo || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) return {};
    return {codigo, tamanho};
}

// The character as the user reads it in a message: "ā" (U+0101).
std::string DescreveCaractere(std::string_view texto, const Caractere& c, std::size_t pos) {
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
        const Caractere c = DecodificaUtf8(utf8, pos);
        if (c.Tamanho == 0)
            throw ErroConversao("O texto tem o byte 0x" +
                                FormataHexa(static_cast<unsigned char>(utf8[pos]), 2) +
                                ", que não forma um caractere UTF-8 válido.");
        const int b = ByteDe(c.Codigo);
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
        const auto b = static_cast<unsigned char>(byte);
        AcrescentaUtf8(utf8, b >= 0x80 && b < 0xA0 ? Faixa80a9F[b - 0x80] : b);
    }
    return utf8;
}

std::string PrimeiroCaractereForaDoWindows1252(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Caractere c = DecodificaUtf8(utf8, pos);
        if (c.Tamanho == 0) return std::string(utf8.substr(pos, 1));
        if (ByteDe(c.Codigo) < 0) return std::string(utf8.substr(pos, c.Tamanho));
        pos += c.Tamanho;
    }
    return {};
}
