#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "plataforma/Utf8.h"

// The program holds text in UTF-8; its files hold Windows-1252, one byte per character. Every
// byte 0x00 to 0xFF has a character: the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the control characters U+0081, U+008D, U+008F, U+0090, U+009D,
// so any file read in and written back keeps its bytes.

// The characters of bytes 0x80 to 0x9F; every other byte is the code point of its own value.
inline constexpr char32_t CaracteresDe80a9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// The byte that holds the character `c`, or -1 when Windows-1252 has none.
constexpr int ByteWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (CaracteresDe80a9F[i] == c) return 0x80 + i;
    return -1;
}

// The length in bytes of a UTF-8 text written in Windows-1252, worked out while compiling: a text
// with a character Windows-1252 cannot hold, or that is not valid UTF-8, does not compile.
consteval std::size_t TamanhoEmWindows1252(std::string_view utf8) {
    std::size_t bytes = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++bytes) {
        const CaractereUtf8 c = DecodificaUtf8(utf8, pos);
        if (c.Tamanho == 0 || ByteWindows1252(c.Codigo) < 0)
            throw "o texto tem um caractere que o Windows-1252 não tem";
        pos += c.Tamanho;
    }
    return bytes;
}

// The Windows-1252 bytes of a UTF-8 text. Throws ErroConversao naming the first character that
// Windows-1252 cannot hold (or the first byte that is not valid UTF-8); never writes a
// substitute.
std::string ConverteParaWindows1252(std::string_view utf8);

// The UTF-8 text of Windows-1252 bytes; never fails.
std::string ConverteDeWindows1252(std::string_view bytes);

// The first character of a UTF-8 text that Windows-1252 cannot hold, as UTF-8 ("ā"), or the
// first invalid byte as it stands; empty when every character can be stored. The window uses it
// to refuse such an identification before anything is written.
std::string PrimeiroCaractereForaDoWindows1252(std::string_view utf8);
