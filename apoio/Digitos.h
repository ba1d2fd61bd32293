#pragma once

#include <string>

#include "tipos/TiposRede.h"

// The sixteen hexadecimal digits drawn on the 4 x 5 grid, a plain hand-made font.
TEntrada Digito(int valor);
// The same digits in square strokes: the drawings of tests/fixtures/lote/Digitos.Padrao, slot i
// the digit i.
TEntrada DigitoQuadrado(int valor);
// A drawing from five rows of four characters, '#' for a marked cell.
TEntrada Desenho(const std::string& linhas);
