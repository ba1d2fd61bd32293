#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "lote/Argumentos.h"
#include "lote/Interrupcao.h"
#include "lote/Passos.h"
#include "lote/TextoSimples.h"
#include "plataforma/Erros.h"
#include "plataforma/Nucleos.h"
#include "plataforma/Temporarios.h"
#include "plataforma/TextoNumero.h"
#include "varredura/Experimento.h"
#include "varredura/Juntar.h"

// lumivarta-lote: the window's commands as a sequence of steps on the command line, and
// experiments over grids of settings and seeds.
int main(int argc, char** argv) {
    // A signal that ends the program during a save leaves no new file beside the target.
    InstalaRemocaoDeTemporariosAoSinal();
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    LinhaDeComando linha;
    try {
        linha = LeLinhaDeComando(argumentos, SeparadorDoAmbiente(), NucleosDisponiveis());
        // A bad LUMIVARTA_SIMD is refused before any step, as a bad option is.
        if (linha.Gerais.PrecisaoDoTreino == Precisao::Dupla && !linha.Ajuda && !linha.Versao)
            linha.Gerais.Caminho = CaminhoDoAmbiente();
    } catch (const ErroUso& erro) {
        EscreveTexto(stderr, MensagemDeUso(erro));
        return 2;
    } catch (const ErroPrecondicao& erro) {
        EscreveTexto(stderr, MensagemDeUso(ErroUso(erro.what())));
        return 2;
    }
    if (linha.Ajuda) {
        std::fputs(TextoAjuda().c_str(), stdout);
        return 0;
    }
    if (linha.Versao) {
        std::fputs("lumivarta-lote " LUMIVARTA_VERSAO "\n", stdout);
        return 0;
    }
    // Ctrl+C and SIGTERM end the work at its next safe point, for every subcommand.
    Interrupcao::Instala();
    try {
        if (linha.ModoExperimento) return ExecutaSubcomandoExperimento(linha, stdout, stderr);
        if (linha.ModoJuntar) return ExecutaSubcomandoJuntar(linha, stdout, stderr);
        return ExecutaSequencia(linha, stdout, stderr);
    } catch (const std::bad_alloc&) {
        EscreveTexto(stderr, "lumivarta-lote: não há memória suficiente para continuar.\n");
        return 1;
    } catch (const std::exception& erro) {
        EscreveTexto(stderr, "lumivarta-lote: " + std::string(erro.what()) + "\n");
        return 1;
    }
}
