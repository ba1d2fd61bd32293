#include "varredura/ArquivoLinhas.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "plataforma/ArquivoTexto.h"
#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

ArquivoLinhas::ArquivoLinhas(std::string nome, Modo modo)
    : Nome(std::move(nome)), Escrito(Nome), Arquivo(nullptr) {
    if (modo == Modo::SubstituiAoFim) Escrito += ".parcial-" + FormataInteiro(getpid());
    Arquivo = std::fopen(Escrito.c_str(), modo == Modo::Acrescenta ? "ab" : "wb");
    if (!Arquivo) Recusa(errno);
}

ArquivoLinhas::~ArquivoLinhas() {
    if (!Arquivo) return;
    std::fclose(Arquivo);
    if (Escrito != Nome) std::remove(Escrito.c_str());
}

void ArquivoLinhas::Recusa(int codigo) const {
    throw ErroArquivo(Nome, 0,
                      "Não foi possível gravar o arquivo \"" + Nome +
                          "\": " + TextoDoErroDoSistema(codigo) + ".");
}

void ArquivoLinhas::Escreve(std::string_view linha) {
    errno = 0;
    if (std::fwrite(linha.data(), 1, linha.size(), Arquivo) != linha.size() ||
        std::fputc('\n', Arquivo) == EOF || std::fflush(Arquivo) != 0)
        Recusa(errno != 0 ? errno : EIO);
}

void ArquivoLinhas::Fecha() {
    if (!Arquivo) return;
    std::FILE* arquivo = Arquivo;
    Arquivo = nullptr;
    const bool fechou = std::fclose(arquivo) == 0;
    const int codigo = errno;
    if (!fechou) {
        if (Escrito != Nome) std::remove(Escrito.c_str());
        Recusa(codigo);
    }
    if (Escrito != Nome && std::rename(Escrito.c_str(), Nome.c_str()) != 0) {
        const int erro = errno;
        std::remove(Escrito.c_str());
        Recusa(erro);
    }
}
