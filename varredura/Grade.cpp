#include "varredura/Grade.h"

#include <algorithm>
#include <bit>

#include "formatos/FormatoPadroes.h"
#include "formatos/FormatoTeste.h"
#include "formatos/FormatoTreino.h"
#include "learning/CurvaErro.h"
#include "plataforma/TextoNumero.h"

namespace {

// FNV-1a over 64 bits: a fingerprint against mixing up files, not against an adversary.
class Impressao {
  public:
    void Acrescenta(uint64_t valor) {
        for (int byte = 0; byte < 8; ++byte) {
            Estado ^= (valor >> (8 * byte)) & 0xFF;
            Estado *= 0x100000001B3;
        }
    }
    void Acrescenta(double valor) { Acrescenta(std::bit_cast<uint64_t>(valor)); }
    void Acrescenta(const std::string& texto) {
        Acrescenta(static_cast<uint64_t>(texto.size()));
        for (const char c : texto) Acrescenta(static_cast<uint64_t>(static_cast<unsigned char>(c)));
    }

    std::string Texto() const {
        return FormataHexa(static_cast<int64_t>(Estado >> 32), 8) +
               FormataHexa(static_cast<int64_t>(Estado & 0xFFFFFFFF), 8);
    }

  private:
    uint64_t Estado = 0xCBF29CE484222325;  // the offset basis
};

// The values of a list, or the file's value alone when the list is empty.
template <typename T>
std::vector<T> OuDoArquivo(const std::vector<T>& lista, T doArquivo) {
    return lista.empty() ? std::vector<T>{doArquivo} : lista;
}

std::string TextoReal(long double valor, char separador) { return FormataGeral(valor, separador); }

// One row per parameter. A new one is a row here, its member of Configuracao, its option
// (lote/Argumentos.cpp), its loop and its part of the fingerprint in MontaGrade, and its key in
// the README. The noise is no parameter of the file: without --ruido it is 0.
constexpr ParametroConfiguracao Parametros[] = {
    {"momento", "Momento", "momento ", "", false,
     [](const Configuracao& c) -> long double { return c.Momento; },
     [](Configuracao& c, long double v) { c.Momento = static_cast<double>(v); }, TextoReal,
     std::nullopt},
    {"aprendizado", "Aprendizado", "aprendizado ", "", false,
     [](const Configuracao& c) -> long double { return c.Aprendizado; },
     [](Configuracao& c, long double v) { c.Aprendizado = static_cast<double>(v); }, TextoReal,
     std::nullopt},
    {"taxa_erro", "Taxa de erro", "taxa de erro ", "", false,
     [](const Configuracao& c) -> long double { return c.TaxaErro; },
     [](Configuracao& c, long double v) { c.TaxaErro = static_cast<double>(v); },
     [](long double taxa, char separador) {
         return taxa == 0 ? std::string("desativada") : FormataGeral(taxa, separador) + "%";
     },
     std::nullopt},
    {"num_rodadas", "Rodadas pedidas", "", " rodadas pedidas", true,
     [](const Configuracao& c) -> long double { return c.NumRodadas; },
     [](Configuracao& c, long double v) { c.NumRodadas = static_cast<int32_t>(v); },
     [](long double rodadas, char) { return FormataInteiro(static_cast<int64_t>(rodadas)); },
     std::nullopt},
    {"ruido", "Ruído", "ruído ", "", true,
     [](const Configuracao& c) -> long double { return c.Ruido; },
     [](Configuracao& c, long double v) { c.Ruido = static_cast<int32_t>(v); },
     [](long double ruido, char) { return FormataInteiro(static_cast<int64_t>(ruido)); }, 0.0L},
};

}  // namespace

std::span<const ParametroConfiguracao> ParametrosConfiguracao() { return Parametros; }

Grade MontaGrade(const OpcoesExperimento& opcoes, const DescricaoTreino& treino,
                 const DescricaoPadroes& padroes, Precisao precisao, const DescricaoTeste* teste) {
    Grade grade;
    grade.PrecisaoDoTreino = precisao;
    grade.NumSementes = static_cast<int64_t>(opcoes.Sementes.size());
    for (const std::vector<int32_t>& camadas : opcoes.Camadas)
        for (const double momento : OuDoArquivo(opcoes.Momentos, treino.Momento))
            for (const double aprendizado : OuDoArquivo(opcoes.Aprendizados, treino.Aprendizado))
                for (const double taxa : OuDoArquivo(opcoes.TaxasErro, treino.TaxaErro))
                    for (const int32_t rodadas : OuDoArquivo(opcoes.Rodadas, treino.NumRodadas))
                        for (const int32_t ruido : OuDoArquivo(opcoes.Ruidos, 0))
                            grade.Configuracoes.push_back(
                                {camadas, momento, aprendizado, taxa, rodadas, ruido});

    // Everything a run's result depends on: its setting, its seed, the training set's count and
    // the patterns (with the count as written, which the warning quotes), and the test set.
    Impressao impressao;
    impressao.Acrescenta(static_cast<uint64_t>(grade.Configuracoes.size()));
    const bool comRuido = std::any_of(grade.Configuracoes.begin(), grade.Configuracoes.end(),
                                      [](const Configuracao& c) { return c.Ruido > 0; });
    for (const Configuracao& configuracao : grade.Configuracoes) {
        impressao.Acrescenta(static_cast<uint64_t>(configuracao.Camadas.size()));
        for (const int32_t nos : configuracao.Camadas)
            impressao.Acrescenta(static_cast<uint64_t>(nos));
        impressao.Acrescenta(configuracao.Momento);
        impressao.Acrescenta(configuracao.Aprendizado);
        impressao.Acrescenta(configuracao.TaxaErro);
        impressao.Acrescenta(static_cast<uint64_t>(configuracao.NumRodadas));
        if (comRuido) impressao.Acrescenta(static_cast<uint64_t>(configuracao.Ruido));
    }
    impressao.Acrescenta(static_cast<uint64_t>(opcoes.Sementes.size()));
    for (const uint32_t semente : opcoes.Sementes) impressao.Acrescenta(uint64_t{semente});
    impressao.Acrescenta(static_cast<uint64_t>(static_cast<uint32_t>(treino.NumPadroes)));
    impressao.Acrescenta(padroes.TextoNumPadroes);
    impressao.Acrescenta(static_cast<uint64_t>(padroes.Entradas.size()));
    for (const TEntrada& entrada : padroes.Entradas)
        for (const int32_t valor : entrada)
            impressao.Acrescenta(static_cast<uint64_t>(static_cast<uint32_t>(valor)));
    // An exact grid keeps the fingerprint it had before there was a choice, so the files of its
    // runs made before go on resuming and merging.
    if (precisao != Precisao::Exata) impressao.Acrescenta(std::string(NomeDaPrecisao(precisao)));
    if (teste) {
        impressao.Acrescenta(static_cast<uint64_t>(teste->Desenhos.size()));
        for (const DesenhoTeste& desenho : teste->Desenhos) {
            impressao.Acrescenta(static_cast<uint64_t>(desenho.Digito));
            for (const int32_t valor : desenho.Entrada)
                impressao.Acrescenta(static_cast<uint64_t>(static_cast<uint32_t>(valor)));
        }
    }
    grade.Impressao = impressao.Texto();
    return grade;
}

DescricaoTreino TreinoDa(const Configuracao& configuracao, const DescricaoTreino& treino) {
    DescricaoTreino daConfiguracao = treino;
    daConfiguracao.Momento = configuracao.Momento;
    daConfiguracao.Aprendizado = configuracao.Aprendizado;
    daConfiguracao.TaxaErro = configuracao.TaxaErro;
    daConfiguracao.NumRodadas = configuracao.NumRodadas;
    return daConfiguracao;
}

std::string TextoTopologiaDasOcultas(const std::vector<int32_t>& camadas) {
    TNosPorCamada nos{NosEntrada};
    nos.insert(nos.end(), camadas.begin(), camadas.end());
    nos.push_back(NosSaida);
    return TextoTopologia(nos);
}
