#include "lote/Manual.h"

#include <algorithm>
#include <vector>

#include "plataforma/Utf8.h"

namespace {

std::vector<std::string_view> Linhas(std::string_view texto) {
    std::vector<std::string_view> linhas;
    while (!texto.empty()) {
        const std::size_t fim = texto.find('\n');
        linhas.push_back(texto.substr(0, fim));
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
    }
    return linhas;
}

std::size_t Recuo(std::string_view linha) {
    const std::size_t primeiro = linha.find_first_not_of(' ');
    return primeiro == std::string_view::npos ? linha.size() : primeiro;
}

std::string_view SemRecuo(std::string_view linha) { return linha.substr(Recuo(linha)); }

// Text as roff prints it literally: a backslash and a hyphen-minus stay what they are (so an
// option copied from the page still works), and a line never begins as a request.
std::string Roff(std::string_view texto) {
    std::string saida;
    for (const char c : texto) {
        if (c == '\\')
            saida += "\\e";
        else if (c == '-')
            saida += "\\-";
        else
            saida += c;
    }
    if (!saida.empty() && (saida[0] == '.' || saida[0] == '\'')) saida.insert(0, "\\&");
    return saida;
}

// "Passos" as a section heading: "PASSOS". Only ASCII letters and the accented ones of
// Portuguese headings change.
std::string Maiusculas(std::string_view texto) {
    std::string saida;
    for (std::size_t pos = 0; pos < texto.size();) {
        const CaractereUtf8 c = DecodificaUtf8(texto, pos);
        const std::size_t tamanho = c.Tamanho ? c.Tamanho : 1;
        if (c.Codigo >= U'a' && c.Codigo <= U'z') {
            saida += static_cast<char>(c.Codigo - U'a' + U'A');
        } else if (tamanho == 2 && c.Codigo >= 0xE0 && c.Codigo <= 0xFE && c.Codigo != 0xF7) {
            // Latin-1 lower case letters sit 0x20 above their capitals, both in two bytes.
            const char32_t maiuscula = c.Codigo - 0x20;
            saida += static_cast<char>(0xC0 | (maiuscula >> 6));
            saida += static_cast<char>(0x80 | (maiuscula & 0x3F));
        } else {
            saida.append(texto.substr(pos, tamanho));
        }
        pos += tamanho;
    }
    return saida;
}

// The layout of one line of the help text.
struct Item {
    std::string_view Cabeca;     // "criar-rede ID CAMADAS"
    std::string_view Descricao;  // what follows the gap, empty when the line has no gap
};

Item LeItem(std::string_view linha) {
    const std::string_view resto = SemRecuo(linha);
    const std::size_t lacuna = resto.find("  ");
    if (lacuna == std::string_view::npos) return {resto, {}};
    return {resto.substr(0, lacuna), SemRecuo(resto.substr(lacuna))};
}

// "criar-rede ID CAMADAS": the name in bold, its arguments as written.
std::string CabecaDoItem(std::string_view cabeca) {
    const std::size_t espaco = cabeca.find(' ');
    std::string saida = "\\fB" + Roff(cabeca.substr(0, espaco)) + "\\fR";
    if (espaco != std::string_view::npos) saida += Roff(cabeca.substr(espaco));
    return saida;
}

class Escritor {
  public:
    std::string Texto;

    void Secao(std::string_view titulo) { Texto += ".SH " + Maiusculas(titulo) + "\n"; }
    void Paragrafo() { Texto += ".PP\n"; }
    void Linha(std::string_view texto) { Texto += Roff(texto) + "\n"; }
    void Quebra() { Texto += ".br\n"; }
    void Item(std::string_view cabeca) { Texto += ".TP\n" + CabecaDoItem(cabeca) + "\n"; }
    void Exemplo(const std::vector<std::string_view>& linhas) {
        Texto += ".PP\n.nf\n.RS 4\n";
        for (const std::string_view linha : linhas) Linha(linha);
        Texto += ".RE\n.fi\n";
    }
};

// The lines of one paragraph after its first, indented items and examples.
void EscreveRecuadas(Escritor& escritor, const std::vector<std::string_view>& linhas,
                     std::size_t inicio) {
    bool emItem = false;
    for (std::size_t i = inicio; i < linhas.size(); ++i) {
        const std::string_view linha = linhas[i];
        const ::Item item = LeItem(linha);
        if (Recuo(linha) > 2 && emItem) {
            // A continuation in the description's column; the examples on a line of their own.
            if (SemRecuo(linha).starts_with("ex.: ")) escritor.Quebra();
            escritor.Linha(SemRecuo(linha));
        } else if (!item.Descricao.empty()) {
            escritor.Item(item.Cabeca);
            escritor.Linha(item.Descricao);
            emItem = true;
        } else {
            // Its continuations keep their indentation beyond the first line's.
            const std::size_t recuo = Recuo(linha);
            std::vector<std::string_view> exemplo = {SemRecuo(linha)};
            while (linhas[i].ends_with('\\') && i + 1 < linhas.size()) {
                const std::string_view seguinte = linhas[++i];
                exemplo.push_back(seguinte.substr(std::min(recuo, Recuo(seguinte))));
            }
            escritor.Exemplo(exemplo);
            emItem = false;
        }
    }
}

}  // namespace

std::string ManualDoTexto(std::string_view ajuda, std::string_view versao) {
    // Paragraphs are the runs of lines between blank lines.
    std::vector<std::vector<std::string_view>> paragrafos(1);
    for (const std::string_view linha : Linhas(ajuda)) {
        if (linha.empty()) {
            if (!paragrafos.back().empty()) paragrafos.emplace_back();
        } else {
            paragrafos.back().push_back(linha);
        }
    }
    if (paragrafos.back().empty()) paragrafos.pop_back();

    Escritor escritor;
    escritor.Texto = ".\\\" -*- coding: UTF-8 -*-\n.TH LUMIVARTA\\-LOTE 1 \"\" \"Lumivarta " +
                     std::string(versao) +
                     "\" \"Lumivarta\"\n"
                     // Portuguese words are not to be broken by English hyphenation rules.
                     ".nh\n";
    // "lumivarta-lote: <one sentence>. <more>" gives the name, "uso: ..." the synopsis, and the
    // rest of the first paragraph the description after them.
    std::string texto;
    for (const std::string_view linha : paragrafos.front()) texto += std::string(linha) + " ";
    texto = texto.substr(texto.find(": ") + 2);
    texto.pop_back();
    const std::size_t fimDoNome = texto.find(". ");
    escritor.Secao("Nome");
    escritor.Linha("lumivarta-lote - " + texto.substr(0, fimDoNome));
    std::size_t p = 1;
    if (p < paragrafos.size() && paragrafos[p].front().starts_with("uso: ")) {
        escritor.Secao("Sinopse");
        for (const std::string_view linha : paragrafos[p++]) {
            escritor.Linha(SemRecuo(linha.starts_with("uso: ") ? linha.substr(5) : linha));
            escritor.Quebra();
        }
    }
    if (fimDoNome != std::string::npos) {
        escritor.Secao("Descrição");
        escritor.Linha(texto.substr(fimDoNome + 2));
    }

    for (; p < paragrafos.size(); ++p) {
        const std::vector<std::string_view>& linhas = paragrafos[p];
        const std::string_view primeira = linhas.front();
        if (Recuo(primeira) == 0 && primeira.ends_with(':') &&
            primeira.find(' ') == std::string_view::npos) {
            escritor.Secao(primeira.substr(0, primeira.size() - 1));
            EscreveRecuadas(escritor, linhas, 1);
        } else if (Recuo(primeira) == 0) {
            // "Saída: 0 quando ..." opens a section of its own; its lines run on until the
            // first indented one.
            std::size_t fim = 0;
            const std::size_t doisPontos = primeira.find(": ");
            if (doisPontos != std::string_view::npos &&
                primeira.substr(0, doisPontos).find(' ') == std::string_view::npos) {
                escritor.Secao(primeira.substr(0, doisPontos));
                escritor.Linha(primeira.substr(doisPontos + 2));
                fim = 1;
            } else {
                escritor.Paragrafo();
            }
            while (fim < linhas.size() && Recuo(linhas[fim]) == 0) escritor.Linha(linhas[fim++]);
            EscreveRecuadas(escritor, linhas, fim);
        } else {
            EscreveRecuadas(escritor, linhas, 0);
        }
    }
    escritor.Secao("Veja também");
    escritor.Texto += ".BR lumivarta (1)\n";
    return escritor.Texto;
}
