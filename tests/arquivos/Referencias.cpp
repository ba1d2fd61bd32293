/*
 * Supplies what the file tests share: networks with known or seeded weights, the fixtures' paths
 * and bytes, and the text of an expected refusal. CriaRedeDeReferencia overwrites the seeded
 * weights of a small network with PesosDeReferencia, so that saving it can be compared with the
 * hand-written files.
 */
#include "Referencias.h"

#include <gtest/gtest.h>

#include "apoio/PastaTemporaria.h"
#include "apoio/RedeDeTeste.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

// Several values sit at the limits of the general format: 999999999999999 still takes fixed
// notation, while 1e15 needs an exponent.
TPesosRede PesosDeReferencia() {
    // Row k is input node N(k+1); the files spell these values out by hand.
    const TMatrizDouble entrada = {
        {0.5L, -0.25L},
        {0.00001234L, 0.0001L},
        {1e20L, 1e15L},
        {999999999999999.0L, 123456.789L},
        {1.0L / 3, 2.0L / 3},
        {0.1L, 0.0L},
        {-0.0L, 1.0L},
        {-1e-5L, 0.00009999999999999999L},
        {12345678901234567.0L, 0.999999999999999949L},
        {100.0L, 1.5e-300L},
        {0.3L, static_cast<long double>(0.3)},
        {0.7310585786300049L, -123.456L},
        {3.14159265358979323846L, 2.718281828459045235L},
        {1234567.0L, 0.000123L},
        {5e-5L, 99999.99999L},
        {-1e15L, -999999999999999.4L},
        {1e14L, 4.2e-7L},
        {0.123456789012345678L, 10.0L},
        {1e300L, 0.25L},
        {7.0L, -0.75L},
    };
    const TMatrizDouble oculta = {{0.1L, 0.2L, 0.3L, 0.4L}, {-0.1L, -0.2L, -0.3L, -0.4L}};
    return {entrada, oculta};
}

std::unique_ptr<Rede> CriaRede(const std::string& identificacao,
                               const std::vector<int32_t>& ocultas, uint32_t semente) {
    return std::make_unique<Rede>(CriaRedeDeTeste(ocultas, semente, identificacao));
}

std::unique_ptr<Rede> CriaRedeDeReferencia() {
    // One hidden layer of 2 nodes gives the 20 x 2 and 2 x 4 matrices that PesosDeReferencia
    // fills.
    auto rede = CriaRede("teste", {2}, 1);
    rede->DevolvePesos(PesosDeReferencia());
    return rede;
}

std::string Referencia(const std::string& nome) {
    return std::string(LUMIVARTA_FIXTURES) + "/" + nome;
}

std::string BytesDaReferencia(const std::string& nome) { return LeBytes(Referencia(nome)); }

// Only ErroArquivo is caught; an exception of another type goes on to the calling test.
std::string RecusaDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const ErroArquivo& erro) {
        return "linha " + FormataInteiro(erro.Linha) + ": " + erro.what();
    }
    ADD_FAILURE() << "nada foi recusado";
    return {};
}
