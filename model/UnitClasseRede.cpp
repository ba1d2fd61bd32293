/*
 * Builds a layered network, gives its nodes weights, and lends those weights to training and
 * classification as plain matrices. The calls have an order: the hidden-layer count, then each
 * hidden layer and its nodes, then weights from Conecta or CarregaPesos; training also needs
 * DefineTreinamento first. Layers are numbered t from 0 (input) to H+1 (output), with hidden layer
 * t at index t-1, and NosDaCamada hides that shift. Training works on a copy made by MontaPesos
 * that DevolvePesos writes back, while classification drops its copy. Changing a layer's shape can
 * leave old weights elsewhere, which EstaConectada detects by comparing counts.
 */
#include "model/UnitClasseRede.h"

#include "formatos/FormatoRede.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// Node names count from 1 while indices count from 0, so k = 0 gives "N1".
std::string NomeDoNo(int32_t k) { return "N" + FormataInteiro(k + 1); }

}  // namespace

Rede::Rede(std::string identificacao, std::shared_ptr<FonteAleatoria> fonte,
           MostraMensagem mensagem)
    : Identificacao(std::move(identificacao)),
      CamadaEntrada("C_ENT"),
      CamadaSaida("C_SAI"),
      Fonte(fonte ? std::move(fonte) : std::make_shared<FonteAleatoria>()),
      Mensagem(std::move(mensagem)) {
    CamadaEntrada.DefineNumNos(NosEntrada);
    CamadaSaida.DefineNumNos(NosSaida);
    for (int32_t k = 0; k < NosEntrada; ++k) CamadaEntrada.CriaNeuronio(NomeDoNo(k), k);
    for (int32_t k = 0; k < NosSaida; ++k) CamadaSaida.CriaNeuronio(NomeDoNo(k), k);
}

bool Rede::DefineNumCamadasOcultas(const std::string& identificacao, int32_t num) {
    if (identificacao != Identificacao) {
        if (Mensagem) Mensagem("Erro - Rede Inválida!");
        return false;
    }
    if (num < 1 || num > MaximoCamadasOcultas)
        throw ErroPrecondicao("Número de camadas ocultas inválido: " + FormataInteiro(num) +
                              " (de 1 a " + FormataInteiro(MaximoCamadasOcultas) + ").");
    NumCamadasOcultas = num;
    // Cut slots destroy their layers and added slots are null until CriaCamadaOculta fills them;
    // going from 3 to 2 releases index 2. The last remaining layer keeps weights sized for its
    // former successor, so Conecta is needed unless the sizes happen to agree.
    CamadasOcultas.resize(num);
    return true;
}

void Rede::CriaCamadaOculta(const std::string& nome, int32_t indice) {
    if (indice < 0 || indice >= NumCamadasOcultas)
        throw ErroPrecondicao("A rede não tem a camada oculta " + FormataInteiro(indice + 1) + ".");
    CamadasOcultas[indice] = std::make_unique<Camada>(nome);
}

void Rede::DefineNosCamadaOculta(int32_t num, int32_t indice) {
    if (indice < 0 || indice >= NumCamadasOcultas || !CamadasOcultas[indice])
        throw ErroPrecondicao("A rede não tem a camada oculta " + FormataInteiro(indice + 1) + ".");
    if (num < 1 || num > MaximoNosOcultos)
        throw ErroPrecondicao(
            "Número de nós inválido para uma camada oculta: " + FormataInteiro(num) + " (de 1 a " +
            FormataInteiro(MaximoNosOcultos) + ").");
    // The new nodes have no weights, and the layer before may still hold weights for the old node
    // count. Conecta renews both.
    Camada& camada = *CamadasOcultas[indice];
    camada.DefineNumNos(num);
    for (int32_t k = 0; k < num; ++k) camada.CriaNeuronio(NomeDoNo(k), k);
}

// t must lie between 0 and H+1, as nothing here checks it. With H = 2, t = 3 is the output layer
// and t = 2 reads index 1.
int32_t Rede::NosDaCamada(int32_t t) const {
    if (t == 0) return CamadaEntrada.ObtemNumNos();
    if (t == NumCamadasOcultas + 1) return CamadaSaida.ObtemNumNos();
    const Camada* camada = CamadasOcultas[t - 1].get();
    return camada ? camada->ObtemNumNos() : 0;
}

void Rede::Conecta() {
    if (NumCamadasOcultas < 1)
        throw ErroPrecondicao("A rede não tem camadas ocultas: escolha o número de camadas.");
    // Every hidden layer is checked before any weight is drawn, so a refusal leaves the existing
    // weights as they were.
    for (int32_t h = 1; h <= NumCamadasOcultas; ++h) {
        const Camada* camada = CamadasOcultas[h - 1].get();
        bool completa = camada && camada->ObtemNumNos() > 0;
        for (int32_t k = 0; completa && k < camada->ObtemNumNos(); ++k)
            completa = camada->ObtemNeuronio(k) != nullptr;
        if (!completa)
            throw ErroPrecondicao("A camada oculta " + FormataInteiro(h) +
                                  " não tem nós: escolha o número de nós de cada camada oculta.");
    }
    // Each layer's weight count is the next layer's node count: with 20, 8 and 4 nodes, input
    // nodes get 8 weights and hidden nodes get 4. The output layer gets none, since EstaConectada
    // rejects output nodes with weights.
    CamadaEntrada.CriaPesos(NosDaCamada(1), *Fonte);
    for (int32_t h = 1; h <= NumCamadasOcultas; ++h)
        CamadasOcultas[h - 1]->CriaPesos(NosDaCamada(h + 1), *Fonte);
}

TNosPorCamada Rede::ObtemNosPorCamada() const {
    TNosPorCamada nos(NumCamadasOcultas + 2);
    for (int32_t t = 0; t <= NumCamadasOcultas + 1; ++t) nos[t] = NosDaCamada(t);
    return nos;
}

bool Rede::EstaConectada() const {
    if (NumCamadasOcultas < 1) return false;
    for (int32_t t = 0; t <= NumCamadasOcultas + 1; ++t) {
        // A hidden slot may still be null, so a pointer is taken here and tested before use.
        const Camada* camada = t == 0                       ? &CamadaEntrada
                               : t == NumCamadasOcultas + 1 ? &CamadaSaida
                                                            : CamadasOcultas[t - 1].get();
        if (!camada || camada->ObtemNumNos() < 1) return false;
        const bool temPesos = t <= NumCamadasOcultas;
        for (int32_t k = 0; k < camada->ObtemNumNos(); ++k) {
            const Neuronio* no = camada->ObtemNeuronio(k);
            if (!no) return false;
            // For layers 0 to H a node needs exactly as many weights as the next layer has nodes;
            // for the output layer, where temPesos is false, having weights at all is the failure.
            const Peso* pesos = no->ObtemPesos();
            if (temPesos ? !pesos || pesos->ObtemQuantidade() != NosDaCamada(t + 1)
                         : pesos != nullptr)
                return false;
        }
    }
    return true;
}

PesosMontados Rede::MontaPesos() const {
    if (!EstaConectada())
        throw ErroPrecondicao(
            "A rede não está conectada: escolha o número de nós de todas as camadas ocultas.");
    const int32_t H = NumCamadasOcultas;
    PesosMontados montados;
    montados.NumCamadas = H + 2;
    montados.NosPorCamada = ObtemNosPorCamada();
    montados.Pesos.resize(H + 1);
    for (int32_t t = 0; t <= H; ++t) {
        TMatrizDouble& matriz = montados.Pesos[t];
        // Rows get their full size first because Peso::CopiaValores writes without resizing. With
        // 20, 8, 6 and 4 nodes, H is 2 and the matrices are 20x8, 8x6 and 6x4.
        matriz.assign(NosDaCamada(t), TArrayDouble(NosDaCamada(t + 1)));
        (t == 0 ? CamadaEntrada : *CamadasOcultas[t - 1]).CopiaPesos(matriz);
    }
    return montados;
}

void Rede::DevolvePesos(const TPesosRede& pesos) {
    const int32_t H = NumCamadasOcultas;
    // The whole shape is checked before the first write, so a refusal changes no weight. Rows may
    // be longer than needed, since AtribuiPesos is told to take NosDaCamada(t + 1) values, but the
    // number of rows must match.
    bool formaCerta = EstaConectada() && static_cast<int32_t>(pesos.size()) == H + 1;
    for (int32_t t = 0; formaCerta && t <= H; ++t) {
        formaCerta = static_cast<int32_t>(pesos[t].size()) == NosDaCamada(t);
        for (const TArrayDouble& linha : pesos[t])
            formaCerta = formaCerta && static_cast<int32_t>(linha.size()) >= NosDaCamada(t + 1);
    }
    if (!formaCerta)
        throw ErroPrecondicao("Os pesos devolvidos não têm a forma da rede \"" + Identificacao +
                              "\".");
    for (int32_t t = 0; t <= H; ++t) {
        Camada& camada = t == 0 ? CamadaEntrada : *CamadasOcultas[t - 1];
        for (int32_t k = 0; k < NosDaCamada(t); ++k)
            camada.AtribuiPesos(k, NosDaCamada(t + 1), pesos[t][k]);
    }
}

void Rede::Grava(const std::string& nomeArquivo, char separador) const {
    if (!EstaConectada())
        throw ErroPrecondicao(
            "A rede não está conectada: escolha o número de nós de todas as camadas ocultas.");
    // A file with an empty identification could not be loaded again.
    if (Identificacao.empty()) throw ErroPrecondicao("A rede não tem identificação.");
    // Lines gather in memory and reach the disk in Salva, so a refusal on the way, such as a
    // weight that is not finite, leaves an earlier file untouched.
    ArquivoSaida saida(nomeArquivo);
    saida.EscreveLinha(RotulosRede::Identificacao, Identificacao);
    saida.EscreveLinha(RotulosRede::NumCamadasOcultas, FormataInteiro(NumCamadasOcultas));
    CamadaEntrada.Grava(saida, separador);
    for (const auto& camada : CamadasOcultas) camada->Grava(saida, separador);
    CamadaSaida.Grava(saida, separador);
    saida.Salva();
}

void Rede::CarregaPesos(const DescricaoRede& descricao) {
    // Everything is checked before the first weight is given, so a mismatch changes nothing.
    const int32_t H = NumCamadasOcultas;
    // This throws each time it is called, and the checks below rely on it: later ones index with
    // sizes that earlier ones established.
    const auto recusa = [&](const std::string& motivo) {
        throw ErroPrecondicao("Os pesos do arquivo não servem para a rede \"" + Identificacao +
                              "\": " + motivo + ".");
    };
    if (descricao.NumCamadasOcultas != H || H < 1)
        recusa("o arquivo tem " + FormataInteiro(descricao.NumCamadasOcultas) +
               " camadas ocultas e a rede, " + FormataInteiro(H));
    if (static_cast<int32_t>(descricao.NosPorCamada.size()) != H + 2 ||
        static_cast<int32_t>(descricao.Pesos.size()) != H + 1)
        recusa("a descrição está incompleta");
    for (int32_t t = 0; t <= H + 1; ++t) {
        // A missing layer is named before the counts are compared, because NosDaCamada would
        // report it as having 0 nodes.
        if (t >= 1 && t <= H && !CamadasOcultas[t - 1])
            recusa("falta a camada oculta " + FormataInteiro(t));
        if (descricao.NosPorCamada[t] != NosDaCamada(t))
            recusa("a camada " + FormataInteiro(t) + " tem " +
                   FormataInteiro(descricao.NosPorCamada[t]) + " nós no arquivo e " +
                   FormataInteiro(NosDaCamada(t)) + " na rede");
    }
    for (int32_t t = 0; t <= H; ++t) {
        const Camada& camada = t == 0 ? CamadaEntrada : *CamadasOcultas[t - 1];
        const TMatrizDouble& matriz = descricao.Pesos[t];
        if (static_cast<int32_t>(matriz.size()) != NosDaCamada(t))
            recusa("a descrição está incompleta");
        for (int32_t k = 0; k < NosDaCamada(t); ++k) {
            const Neuronio* no = camada.ObtemNeuronio(k);
            if (!no)
                recusa("falta o nó N" + FormataInteiro(k + 1) + " da camada " +
                       camada.ObtemIdentificacao());
            // A node that already has weights keeps its count, which must be the file's.
            const Peso* pesos = no->ObtemPesos();
            // The row must match exactly here, unlike in DevolvePesos, and a node without weights
            // is accepted, so a network that was never connected can be loaded.
            if (static_cast<int32_t>(matriz[k].size()) != NosDaCamada(t + 1) ||
                (pesos && pesos->ObtemQuantidade() != NosDaCamada(t + 1)))
                recusa("o nó N" + FormataInteiro(k + 1) + " da camada " +
                       camada.ObtemIdentificacao() + " tem outro número de pesos");
        }
    }
    for (int32_t t = 0; t <= H; ++t) {
        Camada& camada = t == 0 ? CamadaEntrada : *CamadasOcultas[t - 1];
        for (int32_t k = 0; k < NosDaCamada(t); ++k)
            camada.AtribuiPesos(k, NosDaCamada(t + 1), descricao.Pesos[t][k]);
    }
}

const Treinamento& Rede::TreinamentoExistente() const { return TreinamentoParaMudar(); }

// A const method can hand out a mutable reference because constness does not pass through the
// unique_ptr; TreinamentoExistente uses this to share the check and adds const back.
Treinamento& Rede::TreinamentoParaMudar() const {
    if (!TreinamentoAtual)
        throw ErroPrecondicao("A rede \"" + Identificacao +
                              "\" não tem treinamento: defina os parâmetros de treinamento.");
    return *TreinamentoAtual;
}

void Rede::DefineTreinamento(int32_t numPadroes, int32_t numRodadas, double momento,
                             double aprendizado, double taxaErro) {
    if (!TreinamentoAtual)
        TreinamentoAtual = std::make_unique<Treinamento>(Identificacao + "_Treinamento");
    // The arguments go in a different order from this method's own, and three of them are doubles,
    // so a swap would compile unnoticed.
    TreinamentoAtual->DefineParametros(aprendizado, taxaErro, numRodadas, momento);
    TreinamentoAtual->DefineNumPadroes(numPadroes);
}

void Rede::AssociaPadrao(int32_t indice, const TEntrada& entrada) {
    TreinamentoParaMudar().AssociaPadrao(indice, entrada);
}

void Rede::ObtemPadrao(int32_t indice, TEntrada& entrada) const {
    TreinamentoExistente().ObtemPadrao(indice, entrada);
}

void Rede::GravaTreinamento(const std::string& nomeArquivo, char separador) const {
    TreinamentoExistente().GravaParametros(nomeArquivo, separador);
}

void Rede::GravaPadroes(const std::string& nomeArquivo) const {
    TreinamentoExistente().GravaPadroes(nomeArquivo);
}

void Rede::Treina(ObservadorTreinamento& observador, const PedidoInterrupcao* interrupcao) {
    PesosMontados montados = MontaPesos();  // refuses a network that is not connected
    const Treinamento& treinamento = TreinamentoExistente();
    treinamento.Treina(montados.NumCamadas, montados.NosPorCamada, montados.Pesos, observador,
                       interrupcao);
    DevolvePesos(montados.Pesos);
}

void Rede::Classifica(const TEntrada& entrada) {
    // Assembling comes before the reset, so a refused unconnected network keeps its previous
    // result.
    const PesosMontados montados = MontaPesos();
    ClassificacaoAtual.reset();
    ClassificacaoAtual = std::make_unique<Classificacao>(Identificacao);
    ClassificacaoAtual->Classifica(entrada, montados.NumCamadas, montados.NosPorCamada,
                                   montados.Pesos);
}

void Rede::ObtemResultado(std::string& binario, std::string& hexa, int32_t& decimal,
                          TArrayDouble& saidas) const {
    if (!ClassificacaoAtual)
        throw ErroPrecondicao("A rede \"" + Identificacao + "\" ainda não classificou nada.");
    ClassificacaoAtual->ObtemResultado(binario, hexa, decimal, saidas);
}
