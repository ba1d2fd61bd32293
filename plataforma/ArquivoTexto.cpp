#include "plataforma/ArquivoTexto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/GravacaoAtomica.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"
#include "plataforma/Windows1252.h"

namespace {

// A file longer than this is no file of the program (the largest network file has well under
// a megabyte); it is refused before it is read into memory.
constexpr off_t TamanhoMaximo = 16 * 1024 * 1024;

[[noreturn]] void RecusaLeitura(const std::string& nomeArquivo, const std::string& motivo) {
    throw ErroArquivo(nomeArquivo, 0,
                      "Não foi possível ler o arquivo \"" + nomeArquivo + "\": " + motivo + ".");
}

// At most `maximo` bytes of a UTF-8 text, cut between characters, with "…" when cut.
std::string Encurta(std::string_view texto, std::size_t maximo) {
    if (texto.size() <= maximo) return std::string(texto);
    // texto[fim] is the first byte dropped; while it continues a character, the cut moves back to
    // that character's start. With maximo 4, "abcç" takes 5 bytes and becomes "abc…", the ellipsis
    // coming on top of the limit.
    std::size_t fim = maximo;
    while (fim > 0 && ContinuaCaractere(texto[fim])) --fim;
    return std::string(texto.substr(0, fim)) + "…";
}

// How the bytes of a file are to be read. The program writes Windows-1252; a text editor may
// save a file again as UTF-8. A Windows-1252 text with accented letters is practically never
// valid UTF-8 (every label with one has it as a single byte among plain letters), so a whole
// file that is valid UTF-8 and holds anything beyond ASCII was written in UTF-8.
enum class CodificacaoDoTexto { Ascii, Utf8, Windows1252 };

CodificacaoDoTexto Codificacao(std::string_view texto) {
    bool alemDoAscii = false;
    for (std::size_t pos = 0; pos < texto.size();) {
        const CaractereUtf8 c = DecodificaUtf8(texto, pos);
        // Tamanho 0 marks a sequence that is not valid UTF-8, and one is enough to decide for the
        // whole text; leaving here also keeps the loop from standing still.
        if (c.Tamanho == 0) return CodificacaoDoTexto::Windows1252;
        alemDoAscii = alemDoAscii || c.Tamanho > 1;
        pos += c.Tamanho;
    }
    return alemDoAscii ? CodificacaoDoTexto::Utf8 : CodificacaoDoTexto::Ascii;
}

// The bytes of `descritor` up to its end, refused past the size of any file of the program.
std::string LeTudo(int descritor, const std::string& nomeArquivo) {
    std::string conteudo;
    char bloco[65536];
    for (;;) {
        const ssize_t n = ::read(descritor, bloco, sizeof bloco);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(errno));
        }
        conteudo.append(bloco, static_cast<std::size_t>(n));
        // The limit is applied to the bytes read, because standard input is not measured
        // beforehand and a file can grow after Abre checks it. The content passes the limit by at
        // most one block.
        if (static_cast<off_t>(conteudo.size()) > TamanhoMaximo)
            RecusaLeitura(nomeArquivo,
                          "o arquivo é grande demais para ser um arquivo do Lumivarta");
    }
    return conteudo;
}

}  // namespace

ArquivoSaida::ArquivoSaida(std::string nomeArquivo, Codificacao codificacao)
    : NomeArquivo(std::move(nomeArquivo)), Bytes(codificacao) {}

void ArquivoSaida::EscreveLinha(std::string_view textoUtf8) {
    // A break inside the text would become two lines when read back and shift the line numbers
    // after it.
    if (textoUtf8.find_first_of("\r\n") != std::string_view::npos)
        RecusaLinha("o texto tem uma quebra de linha");
    if (Bytes == Codificacao::Utf8ComLf) {
        Conteudo += textoUtf8;
        Conteudo += '\n';
        ++NumLinhas;
        return;
    }
    try {
        Conteudo += ConverteParaWindows1252(textoUtf8);
    } catch (const ErroConversao& erro) {
        // The converter's text is a sentence of its own, its period included.
        std::string_view motivo = erro.what();
        if (motivo.ends_with('.')) motivo.remove_suffix(1);
        RecusaLinha(motivo);
    }
    Conteudo += "\r\n";
    ++NumLinhas;
}

void ArquivoSaida::EscreveLinha(const Rotulo& rotulo, std::string_view valorUtf8) {
    EscreveLinha(std::string(rotulo.Texto) + std::string(valorUtf8));
}

void ArquivoSaida::RecusaLinha(std::string_view mensagem) const {
    const int32_t linha = NumLinhas + 1;
    throw ErroArquivo(NomeArquivo, linha,
                      "Não foi possível gravar o arquivo \"" + NomeArquivo + "\", linha " +
                          FormataInteiro(linha) + ": " + std::string(mensagem) + ".");
}

void ArquivoSaida::Salva() const { GravaArquivo(NomeArquivo, Conteudo); }

ArquivoEntrada ArquivoEntrada::Abre(const std::string& nomeArquivo) {
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer, which the S_ISREG
    // test then refuses; O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int descritor = ::open(nomeArquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descritor < 0) RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(errno));
    struct Fechador {
        int d;
        ~Fechador() { ::close(d); }
    } fechador{descritor};
    struct stat estado {};
    if (::fstat(descritor, &estado) != 0) RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(errno));
    if (S_ISDIR(estado.st_mode)) RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(EISDIR));
    if (!S_ISREG(estado.st_mode)) RecusaLeitura(nomeArquivo, "não é um arquivo comum");
    if (estado.st_size > TamanhoMaximo)
        RecusaLeitura(nomeArquivo, "o arquivo é grande demais para ser um arquivo do Lumivarta");
    return ArquivoEntrada(nomeArquivo, LeTudo(descritor, nomeArquivo));
}

ArquivoEntrada ArquivoEntrada::AbreEntradaPadrao() {
    return ArquivoEntrada("-", LeTudo(STDIN_FILENO, "-"));
}

ArquivoEntrada::ArquivoEntrada(std::string nomeArquivo, std::string_view conteudo)
    : NomeArquivo(std::move(nomeArquivo)) {
    // UTF-16 has to be caught first: neither mark is valid UTF-8, so the text would pass for
    // Windows-1252.
    for (const std::string_view marca : {"\xFF\xFE", "\xFE\xFF"})
        if (conteudo.starts_with(marca))
            throw ErroArquivo(NomeArquivo, 0,
                              "Arquivo \"" + NomeArquivo +
                                  "\": o arquivo está em UTF-16 (começa com os bytes " +
                                  FormataHexa(static_cast<unsigned char>(marca[0]), 2) + " " +
                                  FormataHexa(static_cast<unsigned char>(marca[1]), 2) +
                                  "), e o Lumivarta lê arquivos em Windows-1252 ou em UTF-8; "
                                  "grave-o de novo numa dessas codificações.");
    const bool marcaUtf8 = conteudo.starts_with("\xEF\xBB\xBF");
    if (marcaUtf8) conteudo.remove_prefix(3);
    const CodificacaoDoTexto codificacao = Codificacao(conteudo);
    // A text without the mark may fall back to Windows-1252, but the mark promises UTF-8, so
    // invalid bytes after it are refused.
    if (marcaUtf8 && codificacao == CodificacaoDoTexto::Windows1252)
        throw ErroArquivo(NomeArquivo, 0,
                          "Arquivo \"" + NomeArquivo +
                              "\": o arquivo começa com a marca do UTF-8, mas não é um texto "
                              "UTF-8 válido.");
    if (codificacao == CodificacaoDoTexto::Utf8)
        ConverteDeUtf8(conteudo);
    else
        Conteudo = conteudo;

    std::size_t inicio = 0;
    // Each line is kept as offset and length, without its LF or CR LF: "A\r\nB" gives (0, 1) and
    // (3, 1). A final line break adds no empty line.
    while (inicio < Conteudo.size()) {
        const auto lf = Conteudo.find('\n', inicio);
        const std::size_t fim = lf == std::string::npos ? Conteudo.size() : lf;
        std::size_t tamanho = fim - inicio;
        if (lf != std::string::npos && tamanho > 0 && Conteudo[fim - 1] == '\r') --tamanho;
        Linhas.emplace_back(inicio, tamanho);
        inicio = fim + 1;
    }
}

void ArquivoEntrada::ConverteDeUtf8(std::string_view conteudo) {
    // Line by line, so that a character Windows-1252 cannot hold refuses only the line that
    // holds it, and only if that line is read.
    std::size_t indice = 0;
    // indice counts lines in the same way as Linhas, which is filled later from Conteudo. The <=
    // lets the empty piece after a final LF through once; it adds nothing.
    for (std::size_t inicio = 0; inicio <= conteudo.size(); ++indice) {
        const std::size_t lf = std::min(conteudo.find('\n', inicio), conteudo.size());
        const std::string_view linha = conteudo.substr(inicio, lf - inicio);
        try {
            Conteudo += ConverteParaWindows1252(linha);
        } catch (const ErroConversao& erro) {
            std::string motivo = erro.what();
            motivo[0] = 'o';  // "O caractere ... dos arquivos." in the middle of a sentence
            motivo.pop_back();
            LinhasSemConversao.emplace_back(indice, "o arquivo está em UTF-8, e " + motivo);
            // The unconverted bytes stay in place so that the line keeps its number; LeLinha
            // refuses it by indice, while EspiaLinha returns it as it is.
            Conteudo += linha;
        }
        if (lf < conteudo.size()) Conteudo += '\n';
        inicio = lf + 1;
    }
}

std::string_view ArquivoEntrada::LeLinha(std::string_view esperado) {
    if (Terminou())
        throw ErroArquivo(NomeArquivo, LinhaAtual + 1,
                          "Arquivo \"" + NomeArquivo + "\": o arquivo termina antes da linha " +
                              FormataInteiro(LinhaAtual + 1) + ": esperava-se " +
                              std::string(esperado) + ".");
    const auto [inicio, tamanho] = Linhas[Proxima++];
    ++LinhaAtual;
    // Proxima has already advanced, so the line just taken has index Proxima - 1: the third line
    // has indice 2 and Proxima 3. Advancing first makes the refusal name this line.
    for (const auto& [indice, motivo] : LinhasSemConversao)
        if (indice + 1 == Proxima) RecusaLinha(motivo);
    return std::string_view(Conteudo).substr(inicio, tamanho);
}

std::string ArquivoEntrada::LeValor(const Rotulo& rotulo, std::string_view esperado) {
    // The label is removed by its length and its text is not compared here. With Tamanho 10, a
    // 13-byte line yields its last 3 bytes, and a line of 10 or fewer yields an empty string.
    const std::string_view linha = LeLinha(esperado);
    return linha.size() <= rotulo.Tamanho ? std::string()
                                          : ConverteDeWindows1252(linha.substr(rotulo.Tamanho));
}

int32_t ArquivoEntrada::LeValorInteiro(const Rotulo& rotulo, std::string_view esperado,
                                       int32_t minimo, int32_t maximo, std::string* escrito) {
    const std::string texto = LeValor(rotulo, esperado);
    if (escrito) *escrito = texto;
    int32_t valor = 0;
    try {
        valor = LeInteiro(texto);
    } catch (const ErroConversao&) {
        Recusa(esperado, texto);
    }
    if (valor < minimo || valor > maximo) Recusa(esperado, texto);
    return valor;
}

std::optional<std::string_view> ArquivoEntrada::EspiaLinha(std::size_t adiante) const {
    // An adiante of 1 means the next unread line. With 5 lines and Proxima 2, adiante 3 reaches
    // index 4 and 4 gives nullopt; comparing with what remains avoids an overflowing sum.
    if (adiante == 0 || adiante > Linhas.size() - Proxima) return std::nullopt;
    const auto [inicio, tamanho] = Linhas[Proxima + adiante - 1];
    return std::string_view(Conteudo).substr(inicio, tamanho);
}

void ArquivoEntrada::ConheceTipos(std::span<const TipoDeArquivo> tipos, std::string_view tipo) {
    TiposConhecidos = tipos;
    TipoProprio = tipo;
}

std::optional<std::pair<std::string, std::string_view>> ArquivoEntrada::OutroTipo() const {
    if (LinhaAtual == 0) return std::nullopt;
    const auto [inicio, tamanho] = Linhas[Proxima - 1];
    const std::string_view linha = std::string_view(Conteudo).substr(inicio, tamanho);
    const auto comeca = [&](const Rotulo* rotulo) {
        return linha.starts_with(ConverteParaWindows1252(rotulo->Texto));
    };
    std::string tipos;
    std::string_view rotuloAlheio;
    for (const TipoDeArquivo& tipo : TiposConhecidos) {
        const auto rotulo = std::ranges::find_if(tipo.Rotulos, comeca);
        if (rotulo == tipo.Rotulos.end()) continue;
        // A match with the file's own kind cancels any found before it, so a label shared by
        // several kinds raises no suspicion. Otherwise the matching kinds are joined, as in "A ou
        // B", with the label of the last one.
        if (tipo.Nome == TipoProprio) return std::nullopt;
        tipos += (tipos.empty() ? "" : " ou ") + std::string(tipo.Nome);
        rotuloAlheio = (*rotulo)->Texto;
    }
    if (tipos.empty()) return std::nullopt;
    return std::pair(tipos, rotuloAlheio);
}

void ArquivoEntrada::Recusa(std::string_view esperado, std::string_view encontrado) const {
    // encontrado must be UTF-8, because Encurta cuts it between UTF-8 characters; LeValorInteiro
    // passes text that LeValor has already converted.
    std::string mensagem = "esperava-se " + std::string(esperado);
    // What the cut label of another kind leaves says nothing; RecusaLinha names the kind.
    if (!OutroTipo())
        mensagem += encontrado.empty() ? "; encontrou-se um texto vazio"
                                       : "; encontrou-se \"" + Encurta(encontrado, 60) + "\"";
    RecusaLinha(mensagem);
}

void ArquivoEntrada::RecusaLinha(std::string_view mensagem) const {
    // When the line opens with another kind's label, that is put first, as it explains the
    // mismatch that follows; before the first read OutroTipo has nothing to report.
    std::string detalhe(mensagem);
    if (const auto outro = OutroTipo())
        detalhe = "este parece ser " + outro->first + ", não " + std::string(TipoProprio) +
                  ": a linha começa com \"" + std::string(outro->second) + "\"; " + detalhe;
    throw ErroArquivo(NomeArquivo, LinhaAtual,
                      "Arquivo \"" + NomeArquivo + "\", linha " + FormataInteiro(LinhaAtual) +
                          ": " + detalhe + ".");
}
