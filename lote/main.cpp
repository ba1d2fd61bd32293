#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "lote/Argumentos.h"
#include "lote/Experimento.h"
#include "lote/Interrupcao.h"
#include "lote/Passos.h"
#include "plataforma/TextoNumero.h"

// lumivarta-lote: the window's commands as a sequence of steps on the command line, and
// experiments over many seeds.
int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    const auto nucleos = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    LinhaDeComando linha;
    try {
        linha = LeLinhaDeComando(argumentos, SeparadorDoAmbiente(), nucleos);
    } catch (const ErroUso& erro) {
        std::fputs(("lumivarta-lote: " + std::string(erro.what()) + "\n" + TextoUso()).c_str(),
                   stderr);
        return 2;
    }
    if (linha.Ajuda) {
        std::fputs(TextoAjuda().c_str(), stdout);
        return 0;
    }
    // Ctrl+C and SIGTERM end the work at its next safe point, for every subcommand.
    Interrupcao::Instala();
    try {
        return linha.ModoExperimento ? ExecutaSubcomandoExperimento(linha, stdout, stderr)
                                     : ExecutaSequencia(linha, stdout, stderr);
    } catch (const std::exception& erro) {
        std::fputs(("lumivarta-lote: " + std::string(erro.what()) + "\n").c_str(), stderr);
        return 1;
    }
}
