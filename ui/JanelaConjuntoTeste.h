#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QThread>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "comandos/Sessao.h"
#include "comandos/TesteConjunto.h"
#include "learning/ConjuntoTeste.h"
#include "ui/Dialogos.h"
#include "ui/JanelaDaRede.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;

// The drawings of a test set for a table view: their place, their digit and a small picture of
// their grid. It reads the set it is given, which stays as it is while shown.
class ModeloDesenhos : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `conjunto` (none: no rows).
    void MostraConjunto(std::shared_ptr<const ConjuntoTeste> conjunto);

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

    // The picture of a drawing's grid: marked cells dark, blank ones white, `lado` pixels each.
    static QPixmap Miniatura(const TEntrada& entrada, int lado);

  private:
    std::shared_ptr<const ConjuntoTeste> Conjunto;  // the set shown, or nullptr
};

// The window "Conjunto de Teste": the session's test set, the drawings with their digit and a
// small picture, the count per digit; the drawing of the classification grid added under a chosen
// digit; "Gerar Variantes..." of the stored patterns; the drawings chosen removed; the set loaded
// and saved as a ".Teste" file. For the current network it shows the share of each digit's
// drawings read right, read on a thread of its own with a progress bar and "Cancelar", anew after
// every change of the network or of the set while the window is shown. It also holds the stop of
// the coming runs on the test error ("parar quando o erro de teste não melhora por P rodadas").
class JanelaConjuntoTeste : public JanelaDaRede {
    Q_OBJECT

  public:
    explicit JanelaConjuntoTeste(const ArgumentosJanela& argumentos);
    // Asks a reading under way to stop and waits for its thread.
    ~JanelaConjuntoTeste() override;

    void Mostra() override;
    // The network changed: while the window is shown, it is read again once the change is over.
    void RedeMudou() override;

    // Whether a reading is under way.
    bool Lendo() const { return Atual != nullptr; }
    // The reading shown, of the current network and set; none while none is.
    const std::optional<ResultadoConjunto>& ObtemLeitura() const { return Leitura; }

  private:
    // One reading on its thread: what it reads, its stop request and what it gives.
    struct Execucao {
        std::shared_ptr<const ConjuntoTeste> Conjunto;  // the drawings, kept alive
        PesosMontados Pesos;                            // the network's, copied before
        PedidoInterrupcao Pedido;                       // "Cancelar" or a newer reading
        std::optional<ResultadoConjunto> Resultado;     // empty when stopped
        std::exception_ptr Erro;                        // what ended it, if it threw
    };

    // The set or the network changed: the drawings, the counts and a new reading.
    void Atualiza();
    // Starts reading the set with the current network, or says why it cannot.
    void IniciaLeitura();
    void TerminaLeitura(const std::shared_ptr<Execucao>& execucao);
    void Abandona();
    void MostraContagem();
    // `conjunto` becomes the session's test set, and the window shows it.
    void DefineConjunto(std::optional<ConjuntoTeste> conjunto);
    void BtnCarregarClick();
    void BtnSalvarClick();
    void BtnGerarClick();
    void BtnAcrescentarClick();
    void BtnRemoverClick();
    void BtnCancelarClick();
    void PacienciaMudou();

    Sessao& SessaoDoConjunto;         // the session whose test set and stop the window sets
    PedidoVariantes UltimoPedido;     // the variants asked for last, proposed next
    std::shared_ptr<Execucao> Atual;  // the reading under way, whose result will be shown
    bool MudancaPendente = false;     // a change awaits its reading, after the handler ends
    std::optional<ResultadoConjunto> Leitura;  // the reading shown

    QLabel* LblConjunto = nullptr;          // the set's name and size
    QLabel* LblLeitura = nullptr;           // what the reading says, or why there is none
    QProgressBar* BarraLeitura = nullptr;   // drawings read in the reading under way
    QPushButton* BtnCancelar = nullptr;     // stops the reading under way
    QComboBox* CBDigito = nullptr;          // the digit the grid's drawing is added under
    QPushButton* BtnRemover = nullptr;      // removes the drawings chosen
    QPushButton* BtnSalvar = nullptr;       // saves the set
    QTableView* TabelaDesenhos = nullptr;   // every drawing
    ModeloDesenhos* Desenhos = nullptr;     // its rows
    QTableWidget* TabelaDigitos = nullptr;  // per digit: drawings, read right, share; then all
    QCheckBox* PararPeloTeste = nullptr;    // the stop on the test error is on
    QSpinBox* Paciencia = nullptr;          // its P
};
