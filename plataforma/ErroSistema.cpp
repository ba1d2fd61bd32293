/*
 * Turns an errno value into a short Portuguese phrase with a single switch and no state. A phrase
 * starts in lower case and has no period because the caller sets it inside a sentence of its own,
 * as RecusaGravacao does after the file's name.
 */
#include "plataforma/ErroSistema.h"

#include <cerrno>

#include "plataforma/TextoNumero.h"

std::string TextoDoErroDoSistema(int codigo) {
    switch (codigo) {
        case ENOENT:
            return "o arquivo ou a pasta não existe";
        case EACCES:
        case EPERM:
            return "permissão negada";
        // DestinoDaGravacao passes this code itself when lstat shows a folder, so the phrase must
        // also read well where no system call failed.
        case EISDIR:
            return "o nome é de uma pasta, não de um arquivo";
        case ENOTDIR:
            return "uma parte do caminho não é uma pasta";
        case ENOSPC:
            return "não há espaço no disco";
        case EDQUOT:
            return "a cota de disco do usuário acabou";
        case EROFS:
            return "o disco só permite leitura";
        case ENAMETOOLONG:
            return "o nome é longo demais";
        // Also given by DestinoDaGravacao when its own count runs out: a chain of 40 links is
        // followed, one of 41 ends here.
        case ELOOP:
            return "o caminho passa por links simbólicos demais (talvez um link que aponta para "
                   "si mesmo)";
        case EMFILE:
            return "o programa já tem arquivos abertos demais";
        case ENFILE:
            return "o sistema já tem arquivos abertos demais";
        case EEXIST:
            return "o arquivo já existe";
        case EIO:
            return "erro de leitura ou gravação no disco";
        case ETXTBSY:
        case EBUSY:
            return "o arquivo está em uso";
        case EXDEV:
            return "o arquivo e o destino estão em discos diferentes";
        case EFBIG:
            return "o arquivo ficaria grande demais";
        case EOVERFLOW:
            return "o arquivo é grande demais para ser aberto";
        case ENOMEM:
            return "não há memória suficiente";
        case ENXIO:
        case ENODEV:
            return "o dispositivo não existe ou não está disponível";
        case ESTALE:
            return "o arquivo na rede deixou de estar acessível";
        // On Linux EWOULDBLOCK is the same number, so a second case for it would not compile.
        case EAGAIN:
            return "o recurso está indisponível por ora; tente de novo";
        // EscreveTudo repeats an interrupted write itself, so its callers do not get this code
        // from it.
        case EINTR:
            return "a operação foi interrompida";
        case EINVAL:
            return "o sistema recusou a operação como inválida";
        case EBADF:
            return "o arquivo não está aberto";
        case ENOTEMPTY:
            return "a pasta não está vazia";
        case EPIPE:
            return "quem lia a saída a fechou";
        case ETIMEDOUT:
            return "o tempo de espera acabou";
        case ENOTSUP:
            return "o sistema de arquivos não permite a operação";
        // Zero has no case either and would be reported as an error number, so test for failure
        // before calling.
        default:
            return "erro do sistema número " + FormataInteiro(codigo);
    }
}
