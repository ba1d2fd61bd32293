#pragma once

#include <string>
#include <string_view>

// The program holds text in UTF-8; its files hold Windows-1252, one byte per character. Every
// byte 0x00 to 0xFF has a character: the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the control characters U+0081, U+008D, U+008F, U+0090, U+009D,
// so any file read in and written back keeps its bytes.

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
