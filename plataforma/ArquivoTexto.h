#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plataforma/Windows1252.h"

// The text files of the program: Windows-1252, every line ending in CR LF, no signature.

// The fixed text that opens a line of a file, before the line's value. It is written here in UTF-8
// and takes one byte per character in the file; the reader cuts that many bytes off the line
// without comparing them, so the length is worked out from the text, never written down.
struct Rotulo {
    explicit consteval Rotulo(std::string_view texto)
        : Texto(texto), Tamanho(TamanhoEmWindows1252(texto)) {}

    std::string_view Texto;  // as the writer puts it before the value, in UTF-8
    std::size_t Tamanho;     // its bytes in the file
};

// A kind of file as the user names it ("um arquivo de rede (.Rede)") with every label it writes: a
// refused line that begins with another kind's label tells which kind of file was given instead.
struct TipoDeArquivo {
    std::string_view Nome;                   // the kind as the user names it
    std::span<const Rotulo* const> Rotulos;  // every label the kind writes
};

// A whole file built in memory and then written at once. Lines are given in UTF-8 and converted
// as they are written, so a character the file cannot hold is refused at that line.
class ArquivoSaida {
  public:
    // What the file's bytes are: the program's own files are Windows-1252 with CR LF; the tables
    // for data tools (TabelaCsv) UTF-8 with LF, without a byte-order mark.
    enum class Codificacao { Windows1252ComCrLf, Utf8ComLf };

    // An empty file that Salva will write under `nomeArquivo`.
    explicit ArquivoSaida(std::string nomeArquivo,
                          Codificacao codificacao = Codificacao::Windows1252ComCrLf);

    // Appends one line (without its line end). Throws ErroArquivo naming the file and the line
    // when the text holds a CR or LF of its own or, in Windows-1252, a character it cannot hold.
    void EscreveLinha(std::string_view textoUtf8);
    // Appends the line that holds `valorUtf8` after its label; refused as EscreveLinha.
    void EscreveLinha(const Rotulo& rotulo, std::string_view valorUtf8);
    // Throws ErroArquivo naming the file and the line about to be written: "Não foi possível
    // gravar o arquivo "<nome>", linha N: <mensagem>.". Nothing is written.
    [[noreturn]] void RecusaLinha(std::string_view mensagem) const;

    // Writes every line into a new file beside the target, forces it to the disk and renames it
    // over the target, as GravaArquivo does (a link is written through; a target that is not a
    // regular file is refused). On any failure the target is left as it was, the new file is
    // removed and ErroArquivo carries the file's name and the system's error text.
    void Salva() const;

    const std::string& ObtemNomeArquivo() const { return NomeArquivo; }
    // Lines written so far; the next line written has this number plus one.
    int32_t ObtemNumLinhas() const { return NumLinhas; }
    // The bytes Salva writes: every line in the file's encoding followed by its line end.
    const std::string& ObtemConteudo() const { return Conteudo; }

  private:
    std::string NomeArquivo;  // the target as the caller named it
    Codificacao Bytes;        // the encoding and line end of Conteudo
    std::string Conteudo;     // the file's bytes, a line end after every line
    int32_t NumLinhas = 0;    // lines in Conteudo
};

// The lines of a text file read whole, handed out in order with their 1-based numbers. A line
// ends at LF; a CR right before it is dropped; a last line without LF still counts. A file in
// UTF-8 (valid throughout, with or without the mark EF BB BF, and with characters beyond ASCII)
// is read as the same text in Windows-1252; a line of it with a character Windows-1252 cannot
// hold is refused when it is read. A file in UTF-16 is refused.
class ArquivoEntrada {
  public:
    // Reads the whole file. Throws ErroArquivo with the file's name and the system's error text
    // when it cannot be read.
    static ArquivoEntrada Abre(const std::string& nomeArquivo);
    // Reads standard input to its end, as the file "-". Throws ErroArquivo as Abre does.
    static ArquivoEntrada AbreEntradaPadrao();
    // The bytes `conteudo`, reported in errors as the file `nomeArquivo`. Throws ErroArquivo
    // (line 0) for a text in UTF-16 or one that has the UTF-8 mark and is not UTF-8.
    ArquivoEntrada(std::string nomeArquivo, std::string_view conteudo);

    // The next line as its Windows-1252 bytes. At the end of the file throws ErroArquivo
    // "o arquivo termina antes da linha N: esperava-se <esperado>".
    std::string_view LeLinha(std::string_view esperado);
    // The next line without its label, the first rotulo.Tamanho bytes, which are never compared;
    // converted to UTF-8; empty when the line is no longer than the label. Ends as LeLinha.
    std::string LeValor(const Rotulo& rotulo, std::string_view esperado);
    // The value of the next line, as LeValor gives it, read as an integer from `minimo` to
    // `maximo`; its text is kept in `escrito` when one is given. Refuses anything else with
    // Recusa(esperado, <the value's text>).
    int32_t LeValorInteiro(const Rotulo& rotulo, std::string_view esperado, int32_t minimo,
                           int32_t maximo, std::string* escrito = nullptr);
    // The bytes of the line `adiante` lines after the last one read (1 is the next), without
    // reading it; nothing when the file ends before it.
    std::optional<std::string_view> EspiaLinha(std::size_t adiante) const;

    // Makes the refusals of a line that begins with a label of another kind of file than the one
    // named `tipo` say which kind the file looks like, instead of quoting what the cut label left.
    // `tipos` holds every kind, `tipo` included, and must outlive the reading.
    void ConheceTipos(std::span<const TipoDeArquivo> tipos, std::string_view tipo);

    // Throws ErroArquivo naming the file and the last line read: "esperava-se <esperado>;
    // encontrou-se "<encontrado>"".
    [[noreturn]] void Recusa(std::string_view esperado, std::string_view encontrado) const;
    // Throws ErroArquivo naming the file and the last line read, with `mensagem` as the detail.
    [[noreturn]] void RecusaLinha(std::string_view mensagem) const;

    const std::string& ObtemNomeArquivo() const { return NomeArquivo; }
    // The 1-based number of the last line read, 0 before the first.
    int32_t ObtemLinhaAtual() const { return LinhaAtual; }
    // Whether every line has been read.
    bool Terminou() const { return Proxima >= Linhas.size(); }

  private:
    // Fills Conteudo with the Windows-1252 form of the UTF-8 text `conteudo`.
    void ConverteDeUtf8(std::string_view conteudo);
    // The kinds of file other than TipoProprio whose label begins the last line read, joined by
    // " ou ", and that label; nothing when none does or the line begins with a label of its own.
    std::optional<std::pair<std::string, std::string_view>> OutroTipo() const;

    std::string NomeArquivo;                                  // the file as the caller named it
    std::string Conteudo;                                     // the file's bytes in Windows-1252
    std::vector<std::pair<std::size_t, std::size_t>> Linhas;  // (lines) start and length in
                                                              // Conteudo, without line ends
    std::size_t Proxima = 0;                                  // index of the next line to hand out
    int32_t LinhaAtual = 0;                                   // number of the last line handed out
    // (index, why) the lines of a UTF-8 file with a character Windows-1252 cannot hold, kept
    // as read
    std::vector<std::pair<std::size_t, std::string>> LinhasSemConversao;
    std::span<const TipoDeArquivo> TiposConhecidos;  // every kind with its labels, when given
    std::string_view TipoProprio;                    // the kind of file being read
};
