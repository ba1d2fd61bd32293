#include "varredura/RegistroExecucao.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "plataforma/ArquivoTexto.h"
#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/LeituraJson.h"
#include "plataforma/TextoNumero.h"
#include "tipos/TiposRede.h"

long double RegistroExecucao::TaxaAcerto() const {
    return Variantes == 0 ? 0.0L : static_cast<long double>(VariantesCertas) / Variantes;
}

double ErroComoEscrito(long double erro) {
    if (!std::isfinite(erro)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(LeReal(RealJson(erro)));
}

void AcrescentaConfiguracao(ObjetoJson& json, const Configuracao& configuracao) {
    json.Inteiros("camadas", configuracao.Camadas)
        .Real("momento", configuracao.Momento)
        .Real("aprendizado", configuracao.Aprendizado)
        .Real("taxa_erro", configuracao.TaxaErro)
        .Inteiro("num_rodadas", configuracao.NumRodadas);
}

ObjetoJson JsonDaExecucao(const Grade& grade, const RegistroExecucao& registro,
                          const TextosExecucao& textos, const std::optional<ParteGrade>& parte,
                          const std::optional<std::string>& aviso) {
    const int64_t indice = grade.ConfiguracaoDa(registro.Posicao);
    const Configuracao& configuracao = grade.Configuracoes[indice];
    ObjetoJson json;
    json.Texto("passo", "experimento")
        .Booleano("recusado", false)
        .Texto("grade", grade.Impressao)
        .Inteiro("execucoes_grade", grade.NumExecucoes())
        .Inteiro("configuracoes", static_cast<int64_t>(grade.Configuracoes.size()))
        .Inteiro("posicao", registro.Posicao)
        .Inteiro("configuracao", indice + 1);
    AcrescentaConfiguracao(json, configuracao);
    json.Inteiro("semente", registro.Semente);
    if (parte) json.Inteiro("parte", parte->Indice).Inteiro("partes", parte->Total);
    json.Inteiro("rodadas", registro.Rodadas)
        .Booleano("taxa_alcancada", registro.TaxaAlcancada)
        .Booleano("divergiu", registro.Divergiu)
        .Texto("erro_medio", textos.ErroMedio)
        .Real("erro_medio_valor", registro.ErroMedio)
        .Texto("dica", textos.Dica)
        .Inteiro("padroes_certos", registro.PadroesCertos)
        .Inteiro("num_padroes", registro.NumPadroes)
        .Real("acerto",
              registro.NumPadroes == 0
                  ? 0.0L
                  : static_cast<long double>(registro.PadroesCertos) / registro.NumPadroes)
        .Inteiro("k", 1)
        .Inteiro("variantes", registro.Variantes)
        .Inteiro("variantes_certas", registro.VariantesCertas)
        .Real("taxa_acerto", registro.TaxaAcerto());
    if (aviso) json.Texto("aviso", *aviso);
    return json;
}

namespace {

// The member `chave` of a run's line, checked; each throws ErroLumivarta saying what was expected.
const ValorJson& Membro(const ValorJson& objeto, const std::string& chave, TipoJson tipo,
                        const std::string& esperado) {
    const ValorJson& valor = objeto[chave];
    if (valor.Tipo != tipo) throw ErroLumivarta("\"" + chave + "\" deve ser " + esperado);
    return valor;
}

int64_t Inteiro(const ValorJson& objeto, const std::string& chave, int64_t minimo, int64_t maximo) {
    const std::string esperado =
        "um número inteiro de " + FormataInteiro(minimo) + " a " + FormataInteiro(maximo);
    const long double valor = Membro(objeto, chave, TipoJson::Numero, esperado).Numero;
    if (valor != std::floor(valor) || valor < minimo || valor > maximo)
        throw ErroLumivarta("\"" + chave + "\" deve ser " + esperado);
    return static_cast<int64_t>(valor);
}

double Real(const ValorJson& objeto, const std::string& chave) {
    const long double valor = Membro(objeto, chave, TipoJson::Numero, "um número").Numero;
    if (std::fabs(valor) > std::numeric_limits<double>::max())
        throw ErroLumivarta("\"" + chave + "\" é grande demais");
    return static_cast<double>(valor);
}

bool Booleano(const ValorJson& objeto, const std::string& chave) {
    return Membro(objeto, chave, TipoJson::Booleano, "true ou false").Booleano;
}

// The run of one line, or nothing for another line of an experiment. Throws ErroLumivarta.
std::optional<ExecucaoLida> LeExecucao(std::string_view linha) {
    const ValorJson objeto = LeJson(linha);
    if (objeto.Tipo != TipoJson::Objeto) throw ErroLumivarta("a linha não é um objeto JSON");
    const std::string passo = Membro(objeto, "passo", TipoJson::Texto, "um texto").Texto;
    if (passo == "configuracao" || passo == "resumo") return std::nullopt;
    if (passo != "experimento")
        throw ErroLumivarta("a linha é de um passo \"" + passo + "\", não de um experimento");
    if (Booleano(objeto, "recusado")) return std::nullopt;

    ExecucaoLida execucao;
    execucao.Impressao = Membro(objeto, "grade", TipoJson::Texto, "um texto").Texto;
    constexpr int64_t Muitas = int64_t{1} << 40;  // more runs than any grid holds
    execucao.ExecucoesGrade = Inteiro(objeto, "execucoes_grade", 1, Muitas);
    execucao.NumConfiguracoes = Inteiro(objeto, "configuracoes", 1, execucao.ExecucoesGrade);
    if (execucao.ExecucoesGrade % execucao.NumConfiguracoes != 0)
        throw ErroLumivarta("\"execucoes_grade\" não é um múltiplo de \"configuracoes\"");
    RegistroExecucao& registro = execucao.Registro;
    registro.Posicao = Inteiro(objeto, "posicao", 0, execucao.ExecucoesGrade - 1);
    const int64_t porConfiguracao = execucao.ExecucoesGrade / execucao.NumConfiguracoes;
    if (Inteiro(objeto, "configuracao", 1, execucao.NumConfiguracoes) !=
        registro.Posicao / porConfiguracao + 1)
        throw ErroLumivarta("\"configuracao\" não é a da posição");

    Configuracao& valores = execucao.Valores;
    const ValorJson& camadas = Membro(objeto, "camadas", TipoJson::Lista, "uma lista");
    if (camadas.Lista.empty() || camadas.Lista.size() > MaximoCamadasOcultas)
        throw ErroLumivarta("\"camadas\" deve ter de 1 a 4 camadas");
    for (const ValorJson& nos : camadas.Lista) {
        if (nos.Tipo != TipoJson::Numero || nos.Numero != std::floor(nos.Numero) ||
            nos.Numero < 1 || nos.Numero > MaximoNosOcultos)
            throw ErroLumivarta("cada item de \"camadas\" deve ser um número inteiro de 1 a 20");
        valores.Camadas.push_back(static_cast<int32_t>(nos.Numero));
    }
    valores.Momento = Real(objeto, "momento");
    valores.Aprendizado = Real(objeto, "aprendizado");
    valores.TaxaErro = Real(objeto, "taxa_erro");
    valores.NumRodadas = static_cast<int32_t>(Inteiro(objeto, "num_rodadas", 0, INT32_MAX));

    registro.Semente = static_cast<uint32_t>(Inteiro(objeto, "semente", 0, UINT32_MAX));
    if (objeto.Tem("parte")) {
        ParteGrade parte;
        parte.Total = static_cast<int32_t>(Inteiro(objeto, "partes", 1, INT32_MAX));
        parte.Indice = static_cast<int32_t>(Inteiro(objeto, "parte", 0, parte.Total - 1));
        execucao.Parte = parte;
    }
    registro.Rodadas = static_cast<int32_t>(Inteiro(objeto, "rodadas", 0, INT32_MAX));
    registro.TaxaAlcancada = Booleano(objeto, "taxa_alcancada");
    registro.Divergiu = Booleano(objeto, "divergiu");
    const ValorJson& erro = objeto["erro_medio_valor"];
    if (registro.Divergiu != (erro.Tipo == TipoJson::Nulo))
        throw ErroLumivarta("\"erro_medio_valor\" deve ser null só quando \"divergiu\" é true");
    registro.ErroMedio = registro.Divergiu ? std::numeric_limits<double>::quiet_NaN()
                                           : Real(objeto, "erro_medio_valor");
    registro.NumPadroes = static_cast<int32_t>(Inteiro(objeto, "num_padroes", 0, INT32_MAX));
    registro.PadroesCertos =
        static_cast<int32_t>(Inteiro(objeto, "padroes_certos", 0, registro.NumPadroes));
    registro.Variantes = Inteiro(objeto, "variantes", 0, Muitas);
    registro.VariantesCertas = Inteiro(objeto, "variantes_certas", 0, registro.Variantes);
    if (objeto.Tem("aviso"))
        execucao.Aviso = Membro(objeto, "aviso", TipoJson::Texto, "um texto").Texto;
    return execucao;
}

[[noreturn]] void RecusaArquivo(const std::string& nomeArquivo, int64_t linha,
                                const std::string& mensagem) {
    throw ErroArquivo(
        nomeArquivo, static_cast<int>(linha),
        "Arquivo \"" + nomeArquivo + "\", linha " + FormataInteiro(linha) + ": " + mensagem + ".");
}

}  // namespace

std::optional<int64_t> LeArquivoExecucoes(
    const std::string& nomeArquivo,
    const std::function<void(const ExecucaoLida& execucao, int64_t linha)>& recebe) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> arquivo(
        std::fopen(nomeArquivo.c_str(), "rb"), std::fclose);
    if (!arquivo)
        throw ErroArquivo(nomeArquivo, 0,
                          "Não foi possível ler o arquivo \"" + nomeArquivo +
                              "\": " + TextoDoErroDoSistema(errno) + ".");
    char* bloco = nullptr;
    std::size_t capacidade = 0;
    const std::unique_ptr<char*, void (*)(char**)> liberaBloco(&bloco,
                                                               [](char** b) { std::free(*b); });
    int64_t numero = 0, inicio = 0;
    for (;;) {
        errno = 0;
        const ssize_t lidos = ::getline(&bloco, &capacidade, arquivo.get());
        if (lidos < 0) {
            if (errno != 0 && !std::feof(arquivo.get()))
                throw ErroArquivo(nomeArquivo, 0,
                                  "Não foi possível ler o arquivo \"" + nomeArquivo +
                                      "\": " + TextoDoErroDoSistema(errno) + ".");
            return std::nullopt;
        }
        ++numero;
        std::string_view linha(bloco, static_cast<std::size_t>(lidos));
        if (linha.back() != '\n') return inicio;
        linha.remove_suffix(1);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        inicio += lidos;
        if (linha.find_first_not_of(" \t") == std::string_view::npos) continue;
        try {
            if (const std::optional<ExecucaoLida> execucao = LeExecucao(linha))
                recebe(*execucao, numero);
        } catch (const ErroArquivo&) {
            throw;
        } catch (const ErroLumivarta& erro) {
            RecusaArquivo(nomeArquivo, numero, erro.what());
        }
    }
}

std::string CabecalhoCsv(char separador) {
    const std::string c = separador == ',' ? ";" : ",";
    return "posicao" + c + "configuracao" + c + "camadas" + c + "momento" + c + "aprendizado" + c +
           "taxa_erro" + c + "num_rodadas" + c + "semente" + c + "rodadas" + c + "taxa_alcancada" +
           c + "divergiu" + c + "erro_medio" + c + "padroes_certos" + c + "num_padroes" + c +
           "taxa_acerto";
}

std::string LinhaCsv(const Configuracao& configuracao, int64_t indice,
                     const RegistroExecucao& registro, char separador) {
    const std::string c = separador == ',' ? ";" : ",";
    // A diverged run has no error: an empty cell, which every plotting tool reads as missing.
    const std::string erro = registro.Divergiu ? "" : FormataGeral(registro.ErroMedio, separador);
    return FormataInteiro(registro.Posicao) + c + FormataInteiro(indice + 1) + c +
           TextoTopologiaDasOcultas(configuracao.Camadas) + c +
           FormataGeral(configuracao.Momento, separador) + c +
           FormataGeral(configuracao.Aprendizado, separador) + c +
           FormataGeral(configuracao.TaxaErro, separador) + c +
           FormataInteiro(configuracao.NumRodadas) + c + FormataInteiro(registro.Semente) + c +
           FormataInteiro(registro.Rodadas) + c + (registro.TaxaAlcancada ? "1" : "0") + c +
           (registro.Divergiu ? "1" : "0") + c + erro + c + FormataInteiro(registro.PadroesCertos) +
           c + FormataInteiro(registro.NumPadroes) + c +
           FormataGeral(registro.TaxaAcerto(), separador);
}
