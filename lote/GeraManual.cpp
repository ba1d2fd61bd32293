#include <cstdio>

#include "lote/Argumentos.h"
#include "lote/Manual.h"

// Writes the manual page of lumivarta-lote, made from its --help text, to standard output; the
// build runs it to make the page it installs.
int main() {
    std::fputs(ManualDoTexto(TextoAjuda(), LUMIVARTA_VERSAO).c_str(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
