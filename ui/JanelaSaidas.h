#pragma once

#include <QStyledItemDelegate>
#include <cstdint>
#include <optional>
#include <vector>

#include "comandos/LeituraPadroes.h"
#include "ui/JanelaDaRede.h"

class QLabel;
class QPushButton;
class QTableWidget;

// An output of the network as a bar from 0 to 1 under its value: green when the output is on the
// side of 0,5 of the bit the digit needs, red when not.
class BarraSaida : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item's roles: the output's value and the bit the digit needs.
    static constexpr int PapelValor = Qt::UserRole;
    static constexpr int PapelBit = Qt::UserRole + 1;

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override;
};

// The window "Saídas por Dígito": what the current network reads now in each stored pattern, one
// row per digit: the digit, the digit read (green when right, red when wrong), the four outputs as
// bars, and for how many rounds of the run it has been read right. While it is shown it follows a
// run live, from the copies of the weights the run hands over, so a user sees which digits are
// learned first and which never; after the run it keeps the run's rounds while the network stays
// as the run left it. The readings come from the core (LeituraPadroes); the window only draws.
class JanelaSaidas : public JanelaDaRede {
    Q_OBJECT

  public:
    explicit JanelaSaidas(const ArgumentosJanela& argumentos);

    // Shows the window with the current network read, or brings it forward.
    void Mostra() override;
    // Reads the current network again while the window is shown.
    void RedeMudou() override;
    bool SegueExecucao() const override { return isVisible(); }
    // Reads the stored patterns with the weights of the run under way.
    void MostraExecucao(const AmostraExecucao& amostra) override;

    // The readings the table shows, in slot order.
    const std::vector<LeituraPadrao>& ObtemLeituras() const { return Leituras; }

  protected:
    NecessidadeJanela Necessidade() override;

  private:
    // Shows `leituras`; `rodada`, the round of the run they are of, when one is followed, and
    // `andamento` after the count of digits read right.
    void MostraLeituras(std::vector<LeituraPadrao> leituras, std::optional<int32_t> rodada,
                        const QString& andamento = QString());
    // Reads the current network, or says why there is nothing to read.
    void Le();
    // Writes Leituras into the table.
    void MostraTabela();

    AcompanhamentoLeitura Acompanhamento;   // the run followed, reading by reading
    std::optional<int64_t> Execucao;        // which run Acompanhamento follows, if any
    AmostraTeste Seguida;                   // the weights and patterns of its last reading
    std::vector<LeituraPadrao> Leituras;    // shown
    std::optional<int32_t> RodadaMostrada;  // the round of the run they are of, if one is followed

    QLabel* LblSituacao = nullptr;         // the network, how many digits it reads right, the run
    QTableWidget* TabelaSaidas = nullptr;  // one row per stored digit
    QPushButton* BtnFechar = nullptr;      // "Fechar": hides the window
};
