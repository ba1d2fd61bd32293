#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Verifica.h"
#include "lote/Argumentos.h"
#include "plataforma/Erros.h"
#include "plataforma/Json.h"
#include "plataforma/LeituraJson.h"
#include "plataforma/TextoNumero.h"
#include "varredura/Juntar.h"

namespace {

// What the lines of one grid share, as the first line that tells each thing sets it.
struct GradeVista {
    std::optional<std::string> Impressao;
    int64_t Execucoes = 0, Configuracoes = 0;
    std::optional<long double> NumPadroes;
    std::optional<std::string> Aviso;
    bool TemAviso = false;
    std::map<int64_t, std::string> Configuracao;  // row -> its setting's JSON text
    std::map<int64_t, long double> Semente;       // seed's place -> seed
    std::map<int64_t, bool> Posicoes;             // positions seen
};

bool Inteiro(const ValorJson& v, long double minimo, long double maximo) {
    return v.Tipo == TipoJson::Numero && v.Numero == std::floor(v.Numero) && v.Numero >= minimo &&
           v.Numero <= maximo;
}

bool EhNumero(const ValorJson& v) {
    return v.Tipo == TipoJson::Numero && std::isfinite(v.Numero) &&
           std::fabs(v.Numero) <= 1.7976931348623157e308L;
}

// The value as a line writes it and a reader reads it back: 15 significant digits.
long double ComoEscrito(long double valor) { return LeReal(RealJson(valor)); }

// Whether the run line `objeto` is one a sweep of its grid could have written, given the lines
// before it in `grade`: a statement of what a run is, apart from the reader's own checks.
bool LinhaValida(const ValorJson& o, GradeVista& grade) {
    const auto tem = [&](const char* chave, TipoJson tipo) {
        return o.Tem(chave) && o[chave].Tipo == tipo;
    };
    for (const char* chave : {"execucoes_grade", "configuracoes", "posicao", "configuracao",
                              "momento", "aprendizado", "taxa_erro", "num_rodadas", "semente",
                              "rodadas", "padroes_certos", "num_padroes", "acerto", "k",
                              "variantes", "variantes_certas", "taxa_acerto"})
        if (!tem(chave, TipoJson::Numero)) return false;
    for (const char* chave : {"grade", "erro_medio", "dica"})
        if (!tem(chave, TipoJson::Texto)) return false;
    for (const char* chave : {"taxa_alcancada", "divergiu"})
        if (!tem(chave, TipoJson::Booleano)) return false;
    if (!tem("camadas", TipoJson::Lista) || !o.Tem("erro_medio_valor")) return false;
    if (o.Tem("aviso") && o["aviso"].Tipo != TipoJson::Texto) return false;

    const long double execucoes = o["execucoes_grade"].Numero;
    const long double configuracoes = o["configuracoes"].Numero;
    if (!Inteiro(o["execucoes_grade"], 1, MaximoExecucoes) ||
        !Inteiro(o["configuracoes"], 1, execucoes) || std::fmod(execucoes, configuracoes) != 0)
        return false;
    const long double sementes = execucoes / configuracoes;
    const long double posicao = o["posicao"].Numero;
    if (sementes > MaximoSementes || !Inteiro(o["posicao"], 0, execucoes - 1) ||
        o["configuracao"].Numero != std::floor(posicao / sementes) + 1)
        return false;
    const ValorJson& camadas = o["camadas"];
    if (camadas.Lista.empty() || camadas.Lista.size() > 4) return false;
    for (const ValorJson& nos : camadas.Lista)
        if (!Inteiro(nos, 1, 20)) return false;
    for (const char* chave : {"momento", "aprendizado", "taxa_erro"})
        if (!EhNumero(o[chave])) return false;
    const long double pedidas = o["num_rodadas"].Numero;
    if (!Inteiro(o["num_rodadas"], 0, INT32_MAX) || !Inteiro(o["semente"], 0, UINT32_MAX))
        return false;
    if (o.Tem("parte") || o.Tem("partes")) {
        if (!tem("parte", TipoJson::Numero) || !tem("partes", TipoJson::Numero)) return false;
        const long double partes = o["partes"].Numero;
        if (!Inteiro(o["partes"], 1, MaximoPartes) || !Inteiro(o["parte"], 0, partes - 1) ||
            std::fmod(posicao, partes) != o["parte"].Numero)
            return false;
    }

    // Training: rounds, stop rule, divergence, the mean error and its texts.
    const long double rodadas = o["rodadas"].Numero;
    const bool pelaTaxa = o["taxa_alcancada"].Booleano, divergiu = o["divergiu"].Booleano;
    // A setting's reals and the mean error are doubles once read, as a sweep holds them.
    const double taxa = static_cast<double>(o["taxa_erro"].Numero);
    if (!Inteiro(o["rodadas"], 0, pedidas)) return false;
    if (pelaTaxa ? !(taxa > 0) || rodadas < 2 : rodadas != pedidas) return false;
    if (divergiu && (pelaTaxa || rodadas == 0)) return false;
    const ValorJson& erro = o["erro_medio_valor"];
    if (divergiu != (erro.Tipo == TipoJson::Nulo)) return false;
    const std::string& texto = o["erro_medio"].Texto;
    std::optional<long double> doTexto;
    try {
        doTexto = LeReal(texto);
    } catch (const ErroLumivarta&) {
    }
    if (divergiu) {
        if (doTexto) return false;
    } else {
        if (!EhNumero(erro)) return false;
        const double valor = static_cast<double>(erro.Numero);
        if (!(valor >= 0 && valor <= 2)) return false;
        if (rodadas == 0 ? !texto.empty() || valor != 0
                         : !doTexto || std::fabs(*doTexto - valor) > 1e-13L)
            return false;
        const long double limite = taxa / 100.0L;
        const long double folga = std::fabs(limite) * 1e-14L;
        if (rodadas >= 2 && (pelaTaxa ? valor > limite + folga : valor < limite - folga))
            return false;
    }
    const std::string contagem = FormataInteiro(static_cast<int64_t>(rodadas)) + " de " +
                                 FormataInteiro(static_cast<int64_t>(pedidas));
    const std::string dica =
        rodadas == 0 ? "" : (pelaTaxa ? "Taxa de Erro alcançada em " : "") + contagem;
    if (o["dica"].Texto != dica) return false;

    // The test with one cell flipped: every count within its whole, every share what it gives.
    const long double padroes = o["num_padroes"].Numero, certos = o["padroes_certos"].Numero;
    const long double variantes = o["variantes"].Numero, certas = o["variantes_certas"].Numero;
    if (!Inteiro(o["num_padroes"], 1, 16) || !Inteiro(o["padroes_certos"], 0, padroes) ||
        o["k"].Numero != 1 || variantes != 20 * padroes ||
        !Inteiro(o["variantes_certas"], 0, variantes) ||
        o["acerto"].Numero != ComoEscrito(certos / padroes) ||
        o["taxa_acerto"].Numero != ComoEscrito(certas / variantes))
        return false;

    // What the grid fixes is the same on every line of it.
    if (!grade.Impressao) {
        grade.Impressao = o["grade"].Texto;
        grade.Execucoes = static_cast<int64_t>(execucoes);
        grade.Configuracoes = static_cast<int64_t>(configuracoes);
        grade.NumPadroes = padroes;
        grade.TemAviso = o.Tem("aviso");
        if (grade.TemAviso) grade.Aviso = o["aviso"].Texto;
    }
    if (o["grade"].Texto != *grade.Impressao || execucoes != grade.Execucoes ||
        configuracoes != grade.Configuracoes || padroes != *grade.NumPadroes ||
        o.Tem("aviso") != grade.TemAviso || (grade.TemAviso && o["aviso"].Texto != *grade.Aviso))
        return false;
    ObjetoJson configuracao;
    std::vector<int32_t> nos;
    for (const ValorJson& n : camadas.Lista) nos.push_back(static_cast<int32_t>(n.Numero));
    configuracao.Inteiros("camadas", nos);
    for (const char* chave : {"momento", "aprendizado", "taxa_erro"})
        configuracao.Real(chave, static_cast<double>(o[chave].Numero));
    configuracao.Inteiro("num_rodadas", static_cast<int64_t>(pedidas));
    const auto linha = static_cast<int64_t>(o["configuracao"].Numero);
    const auto [deLinha, nova] = grade.Configuracao.try_emplace(linha, configuracao.Escreve());
    if (!nova && deLinha->second != configuracao.Escreve()) return false;
    const auto lugar = static_cast<int64_t>(std::fmod(posicao, sementes));
    const auto [semente, primeira] = grade.Semente.try_emplace(lugar, o["semente"].Numero);
    if (!primeira && semente->second != o["semente"].Numero) return false;
    return grade.Posicoes.try_emplace(static_cast<int64_t>(posicao), true).second;
}

// Whether every line of `texto` is a line juntar may take: blank, a table's row or summary, a
// refusal, or a valid run; a last line without its end is left to the caller.
bool TodasValidas(std::string_view texto) {
    GradeVista grade;
    for (std::size_t inicio = 0; inicio < texto.size();) {
        const std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string_view::npos) return true;
        std::string_view linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        if (linha.find_first_not_of(" \t") == std::string_view::npos) continue;
        ValorJson objeto;
        try {
            objeto = LeJson(linha);
        } catch (const ErroLumivarta&) {
            return false;
        }
        if (objeto.Tipo != TipoJson::Objeto || !objeto.Tem("passo") ||
            objeto["passo"].Tipo != TipoJson::Texto)
            return false;
        const std::string& passo = objeto["passo"].Texto;
        if (passo == "configuracao" || passo == "resumo") continue;
        if (passo != "experimento" || !objeto.Tem("recusado") ||
            objeto["recusado"].Tipo != TipoJson::Booleano)
            return false;
        if (objeto["recusado"].Booleano) continue;
        if (!LinhaValida(objeto, grade)) return false;
    }
    return true;
}

std::size_t ContaLinhas(std::string_view texto) {
    std::size_t linhas = 0;
    for (const char c : texto) linhas += c == '\n';
    return linhas + (!texto.empty() && texto.back() != '\n');
}

}  // namespace

// Any bytes as a share's file given to juntar, as a file from another machine or one cut in half
// may be: either a refusal that names the file and a line of it (or refuses the grid as a whole,
// every line of it valid), or the table of a grid every line of which was a valid run of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
    const int arquivo = memfd_create("parte", 0);
    VERIFICA(arquivo >= 0);
    VERIFICA(write(arquivo, dados, tamanho) == static_cast<ssize_t>(tamanho));
    const std::string nome = "/proc/self/fd/" + FormataInteiro(arquivo);

    LinhaDeComando linha;
    linha.ModoJuntar = true;
    linha.Gerais.Json = true;
    linha.Juntar.Arquivos = {nome};
    char* saida = nullptr;
    std::size_t tamanhoSaida = 0;
    std::FILE* fluxo = open_memstream(&saida, &tamanhoSaida);
    std::FILE* erros = std::fopen("/dev/null", "w");
    const int status = ExecutaSubcomandoJuntar(linha, fluxo, erros);
    std::fclose(fluxo);
    std::fclose(erros);
    close(arquivo);
    const std::string escrito(saida, tamanhoSaida);
    std::free(saida);

    const std::vector<ValorJson> objetos = LeLinhasJson(escrito);
    VERIFICA(!objetos.empty());
    if (status == 0) {
        VERIFICA(TodasValidas(texto));
        VERIFICA(objetos.back()["passo"].Texto == "resumo");
        return 0;
    }
    VERIFICA(status == 1 && objetos.size() == 1 && objetos[0]["recusado"].Booleano);
    const std::string& mensagem = objetos[0]["mensagem"].Texto;
    const std::string onde = "Arquivo \"" + nome + "\", linha ";
    if (mensagem.starts_with(onde)) {
        std::size_t fim = onde.size();
        int64_t numero = 0;
        while (fim < mensagem.size() && mensagem[fim] >= '0' && mensagem[fim] <= '9')
            numero = numero * 10 + (mensagem[fim++] - '0');
        VERIFICA(mensagem.substr(fim, 2) == ": ");
        VERIFICA(numero >= 1 && static_cast<std::size_t>(numero) <= ContaLinhas(texto));
    } else {
        // A refusal of the whole grid (runs missing, none at all, a last line cut off) comes only
        // after every line read was valid.
        VERIFICA(TodasValidas(texto));
    }
    return 0;
}
