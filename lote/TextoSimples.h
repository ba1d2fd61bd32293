#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The plain (non-JSON) output of lumivarta-lote usually reaches a terminal, which takes control
// characters as commands: an identification read from a crafted file could change the
// terminal's title or colours, or clear it. Such characters are shown escaped instead.

// `texto` with every control character but the line end (U+0000 to U+001F, U+007F, U+0080 to
// U+009F) and every byte that is not UTF-8 written as "\x" and two hexadecimal digits: ESC is
// "\x1B".
std::string SemControles(std::string_view texto);

// Writes `texto` to `saida` as SemControles gives it.
void EscreveTexto(std::FILE* saida, std::string_view texto);
