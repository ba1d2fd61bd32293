#pragma once

#include <string>

#include "tipos/TiposRede.h"

// The sixteen hexadecimal digits drawn on the 4 x 5 grid, a plain hand-made font.
TEntrada Digito(int valor);
// A drawing from five rows of four characters, '#' for a marked cell.
TEntrada Desenho(const std::string& linhas);
