/*
 * Turns text drawings into network inputs. Two tables hold one string per hexadecimal digit, and
 * both go through Desenho, which maps each cell to 1 or -1 and throws unless there are exactly 20.
 */
#include "apoio/Digitos.h"

#include <stdexcept>

TEntrada Desenho(const std::string& linhas) {
    TEntrada entrada{};
    size_t i = 0;
    for (char c : linhas) {
        // Anything but '#' and '.' is skipped, so the blanks between rows carry no meaning; cells
        // fill row by row, the second row starting at index 4.
        if (c != '#' && c != '.') continue;
        // Tested before the write, so a 21st cell throws instead of landing past the end of the
        // array.
        if (i == entrada.size()) throw std::invalid_argument("desenho com mais de 20 células");
        entrada[i++] = c == '#' ? 1 : -1;
    }
    if (i != entrada.size()) throw std::invalid_argument("desenho com menos de 20 células");
    return entrada;
}

// `valor` must be 0 to 15, since it indexes the table directly; 10 gives the drawing of A.
TEntrada Digito(int valor) {
    static const char* const fonte[16] = {
        "#### #..# #..# #..# ####",  // 0
        "..#. .##. ..#. ..#. .###",  // 1
        "###. ...# .##. #... ####",  // 2
        "###. ...# .##. ...# ###.",  // 3
        "#..# #..# #### ...# ...#",  // 4
        "#### #... ###. ...# ###.",  // 5
        ".##. #... ###. #..# .##.",  // 6
        "#### ...# ..#. .#.. .#..",  // 7
        ".##. #..# .##. #..# .##.",  // 8
        ".##. #..# .### ...# .##.",  // 9
        ".##. #..# #### #..# #..#",  // A
        "###. #..# ###. #..# ###.",  // B
        ".### #... #... #... .###",  // C
        "###. #..# #..# #..# ###.",  // D
        "#### #... ###. #... ####",  // E
        "#### #... ###. #... #...",  // F
    };
    return Desenho(fonte[valor]);
}

TEntrada DigitoQuadrado(int valor) {
    static const char* const fonte[16] = {
        "#### #..# #..# #..# ####",  // 0
        "..#. .##. ..#. ..#. .###",  // 1
        "#### ...# #### #... ####",  // 2
        "#### ...# .### ...# ####",  // 3
        "#..# #..# #### ...# ...#",  // 4
        "#### #... #### ...# ####",  // 5
        "#### #... #### #..# ####",  // 6
        "#### ...# ..#. .#.. .#..",  // 7
        "#### #..# #### #..# ####",  // 8
        "#### #..# #### ...# ####",  // 9
        ".##. #..# #### #..# #..#",  // A
        "###. #..# ###. #..# ###.",  // B
        "#### #... #... #... ####",  // C
        "###. #..# #..# #..# ###.",  // D
        "#### #... ###. #... ####",  // E
        "#### #... ###. #... #...",  // F
    };
    return Desenho(fonte[valor]);
}
