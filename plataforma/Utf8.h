#pragma once

#include <cstddef>
#include <string_view>

// The program holds its text in UTF-8; what it needs to know of that encoding is here, usable at
// compile time too.

// One character of a UTF-8 text.
struct CaractereUtf8 {
    char32_t Codigo = 0;      // the code point
    std::size_t Tamanho = 0;  // its bytes, 1 to 4; 0 when the bytes are not valid UTF-8
};

// Whether `byte` continues a character (10xxxxxx): a text may be cut before any other byte.
constexpr bool ContinuaCaractere(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The character that starts at byte `pos` of `texto` (pos below texto.size()). Overlong forms,
// surrogates, values past U+10FFFF and sequences cut short by the end of the text are invalid.
constexpr CaractereUtf8 DecodificaUtf8(std::string_view texto, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1};
    std::size_t tamanho = 0;
    char32_t codigo = 0;
    char32_t minimo = 0;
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
        if (!ContinuaCaractere(texto[pos + i])) return {};
        codigo = (codigo << 6) | (byte(pos + i) & 0x3F);
    }
    if (codigo < minimo || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) return {};
    return {codigo, tamanho};
}
