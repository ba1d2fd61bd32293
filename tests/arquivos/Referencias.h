#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arquivos/ArquivoRede.h"
#include "model/UnitClasseRede.h"

// The network of the hand-written files teste_virgula.Rede and teste_ponto.Rede: "teste", one
// hidden layer of 2 nodes, the weights of PesosDeReferencia.
std::unique_ptr<Rede> CriaRedeDeReferencia();
// (2, n[t], n[t+1]) the weights whose texts the reference files spell out.
TPesosRede PesosDeReferencia();

// A connected network of the given hidden layers with random weights of `semente`.
std::unique_ptr<Rede> CriaRede(const std::string& identificacao,
                               const std::vector<int32_t>& ocultas, uint32_t semente);

// The path of a fixture and its bytes.
std::string Referencia(const std::string& nome);
std::string BytesDaReferencia(const std::string& nome);

// What the ErroArquivo thrown by `acao` says, as "linha N: <message>"; a failure of the test when
// nothing is thrown.
std::string RecusaDe(const std::function<void()>& acao);
