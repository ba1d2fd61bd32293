/*
 * Shows, for each stored pattern, the value of every output node as a bar, the digit read and how
 * long it has been read right. Readings arrive by two paths: Le takes them from the session's
 * network, and MostraExecucao from the samples of a training run. Both end in MostraLeituras,
 * which writes the status line and has MostraTabela fill the cells whose roles BarraSaida::paint
 * then draws. Execucao, Seguida and Acompanhamento go together: while Execucao holds a value, the
 * other two describe the run followed, which lets Le keep its round counts once the network takes
 * that run's weights.
 */
#include "ui/JanelaSaidas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "comandos/Sessao.h"
#include "plataforma/TextoNumero.h"
#include "ui/ObservadorPesos.h"

namespace {

QString Texto(const std::string& texto) { return QString::fromStdString(texto); }

const QColor Certo{205, 235, 205};
const QColor Errado{245, 205, 200};
const QColor BarraCerta{60, 160, 60};
const QColor BarraErrada{205, 60, 45};

// Only the first node column is named; node `no`, counted from 0, is at ColunaNo1 + no, so the
// last column moves with NosSaida.
enum Coluna : int { ColunaDigito, ColunaLido, ColunaNo1, ColunaCertoHa = ColunaNo1 + NosSaida };
constexpr int NumColunas = ColunaCertoHa + 1;
// One width per column: digit, read, four nodes, rounds. A larger NosSaida needs more entries
// here, because the ones left out would be zero and their columns would not show.
constexpr int LarguraColunas[NumColunas] = {52, 44, 64, 64, 64, 64, 72};
// Necessidade also computes with this height, so it must stay the one given to the vertical
// header.
constexpr int AlturaLinha = 20;

}  // namespace

void BarraSaida::paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
                       const QModelIndex& indice) const {
    // Clamped so that the bar stays inside its area; a cell without the role reads as 0 and draws
    // no bar.
    const double valor = std::clamp(indice.data(PapelValor).toDouble(), 0.0, 1.0);
    const bool bit = indice.data(PapelBit).toBool();
    const QRect area = opcao.rect.adjusted(3, 3, -3, -3);
    pintor->fillRect(opcao.rect, opcao.palette.base());
    pintor->fillRect(area, QColor(235, 235, 235));
    QRect barra = area;
    // Adding 0.5 before the cast rounds to the nearest pixel: in an area 58 wide, 0.8 gives 46.9,
    // hence 46.
    barra.setWidth(static_cast<int>(area.width() * valor + 0.5));
    // The colour tells whether the value is on the side of 0.5 that the digit's bit asks for: 0.7
    // is green for a 1 and red for a 0. Exactly 0.5 counts as a 1.
    pintor->fillRect(barra, (valor >= 0.5) == bit ? BarraCerta : BarraErrada);
    // The middle, 0,5, where a bit turns: a tick above and below the value.
    pintor->setPen(QColor(60, 60, 60));
    const int meio = area.left() + area.width() / 2;
    pintor->drawLine(meio, area.top(), meio, area.top() + 2);
    pintor->drawLine(meio, area.bottom() - 2, meio, area.bottom());
    pintor->setPen(Qt::black);
    pintor->drawText(area, Qt::AlignCenter, indice.data(Qt::DisplayRole).toString());
}

JanelaSaidas::JanelaSaidas(const ArgumentosJanela& argumentos)
    : JanelaDaRede(argumentos,
                   {"FormSaidas", QStringLiteral("Saídas por Dígito"), ContextoSaidas}) {
    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName(QStringLiteral("LblSituacaoSaidas"));
    LblSituacao->setTextFormat(Qt::PlainText);  // it names the user's network
    LblSituacao->setWordWrap(true);
    TabelaSaidas = new QTableWidget(0, NumColunas, this);
    TabelaSaidas->setObjectName(QStringLiteral("TabelaSaidas"));
    TabelaSaidas->setAccessibleName(QStringLiteral("Saídas por dígito"));
    QStringList titulos = {QStringLiteral("Dígito"), QStringLiteral("Lido")};
    for (int no = 1; no <= NosSaida; ++no) titulos << QStringLiteral("Nó %1").arg(no);
    titulos << QStringLiteral("Certo há");
    TabelaSaidas->setHorizontalHeaderLabels(titulos);
    TabelaSaidas->horizontalHeaderItem(ColunaCertoHa)
        ->setToolTip(QStringLiteral("Rodadas desde a leitura em que o dígito passou a ser lido "
                                    "certo nesta execução, sem erro desde então"));
    for (int coluna = 0; coluna < NumColunas; ++coluna)
        TabelaSaidas->setColumnWidth(coluna, LarguraColunas[coluna]);
    TabelaSaidas->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TabelaSaidas->verticalHeader()->hide();
    TabelaSaidas->verticalHeader()->setDefaultSectionSize(AlturaLinha);
    TabelaSaidas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabelaSaidas->setSelectionMode(QAbstractItemView::NoSelection);
    for (int no = 0; no < NosSaida; ++no)
        TabelaSaidas->setItemDelegateForColumn(ColunaNo1 + no, new BarraSaida(TabelaSaidas));
    BtnFechar = CriaBotaoFechar("BtnFecharSaidas");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(LblSituacao);
    disposicao->addWidget(TabelaSaidas, 1);
    disposicao->addLayout(botoes);
}

// Reads before showing, since RedeMudou ignores changes while the window is hidden and the table
// may be of an older network.
void JanelaSaidas::Mostra() {
    Le();
    MostraAoLado();
}

void JanelaSaidas::RedeMudou() {
    if (isVisible()) Le();
}

void JanelaSaidas::Le() {
    const Rede* rede = SessaoAtual.ObtemRede();
    if (!rede || !rede->EstaConectada()) {
        // This call writes the status line for missing patterns, so the text about the topology
        // has to be set after it.
        MostraLeituras({}, std::nullopt);
        LblSituacao->setText(
            QStringLiteral("Nenhuma rede conectada: escolha a topologia da rede (Topologia)."));
        return;
    }
    const AmostraTeste amostra = rede->ObtemTreinamento() ? CopiaAmostra(*rede) : AmostraTeste();
    // The network as the run followed left it: the run's rounds still hold.
    if (Execucao && amostra.Pesos.Pesos == Seguida.Pesos.Pesos &&
        amostra.Padroes == Seguida.Padroes) {
        MostraLeituras(Acompanhamento.ObtemLeituras(), Acompanhamento.ObtemRodada());
        return;
    }
    // Forgetting the run makes the next sample start a new Acompanhamento, even if it carries the
    // same run number, because an empty Execucao differs from any value.
    Execucao.reset();
    MostraLeituras(LePadroesGuardados(amostra), std::nullopt);
}

// Called with a sample of a run under way. The patterns come from the session's network and the
// weights from the sample, so without a network or its training there is nothing to read.
void JanelaSaidas::MostraExecucao(const AmostraExecucao& amostra) {
    const Rede* rede = SessaoAtual.ObtemRede();
    if (!rede || !rede->ObtemTreinamento()) return;
    Seguida = CopiaAmostra(*rede);
    if (Execucao != amostra.Execucao) {
        // The run works on a copy: the network still holds the weights it started from, and a
        // digit they read right has been right since the run's round 0.
        Acompanhamento = AcompanhamentoLeitura();
        Acompanhamento.Registra(Seguida, 0);
        Execucao = amostra.Execucao;
    }
    // The weights are replaced only after round 0 was recorded with those of the network; done
    // earlier, round 0 would be a reading of this sample. Le later compares the network with what
    // is left here.
    Seguida.Pesos = amostra.Pesos;
    Acompanhamento.Registra(Seguida, amostra.Rodada);
    MostraLeituras(
        Acompanhamento.ObtemLeituras(), amostra.Rodada,
        QStringLiteral(", em treinamento: rodada %1 de %2")
            .arg(Texto(FormataInteiro(amostra.Rodada)), Texto(FormataInteiro(amostra.NumRodadas))));
}

// `rodada` is empty when the readings belong to no followed run, and `andamento` is the text added
// while one is under way. The status line is rewritten even when the readings are the same, as the
// progress or the network's name may have changed.
void JanelaSaidas::MostraLeituras(std::vector<LeituraPadrao> leituras,
                                  std::optional<int32_t> rodada, const QString& andamento) {
    // Shown already, as at the end of a run that was followed.
    const bool iguais = leituras == Leituras && rodada == RodadaMostrada;
    Leituras = std::move(leituras);
    RodadaMostrada = rodada;
    if (!iguais) MostraTabela();
    if (Leituras.empty()) {
        LblSituacao->setText(QStringLiteral(
            "Nenhum padrão guardado: escolha os parâmetros e associe os padrões (Padrão)."));
        return;
    }
    const auto certos = std::count_if(Leituras.begin(), Leituras.end(),
                                      [](const LeituraPadrao& leitura) { return leitura.Certo(); });
    // After the run followed, the round its last reading is of.
    const QString quando =
        !andamento.isEmpty() || !RodadaMostrada
            ? andamento
            : QStringLiteral(", ao fim da rodada %1").arg(Texto(FormataInteiro(*RodadaMostrada)));
    // The network is not null here: Le passes no readings without one, which returns above, and
    // MostraExecucao checks it first.
    LblSituacao->setText(QStringLiteral("Rede \"%1\": %2 de %3 dígitos lidos certos%4")
                             .arg(Texto(SessaoAtual.ObtemRede()->ObtemIdentificacao()))
                             .arg(certos)
                             .arg(Leituras.size())
                             .arg(quando));
}

// Brings every cell in line with Leituras and RodadaMostrada. Since items are reused, each text,
// colour and tooltip is set again, or a value of the previous reading would remain.
void JanelaSaidas::MostraTabela() {
    TabelaSaidas->setRowCount(static_cast<int>(Leituras.size()));
    // The items stay from one reading to the next; only what changed is drawn again.
    const auto item = [this](int linha, int coluna) {
        QTableWidgetItem* celula = TabelaSaidas->item(linha, coluna);
        // A row just added has no items yet; the table owns the item once it is set.
        if (!celula) {
            celula = new QTableWidgetItem;
            celula->setTextAlignment(Qt::AlignCenter);
            TabelaSaidas->setItem(linha, coluna, celula);
        }
        return celula;
    };
    for (int linha = 0; linha < static_cast<int>(Leituras.size()); ++linha) {
        const LeituraPadrao& leitura = Leituras[linha];
        item(linha, ColunaDigito)->setText(Texto(FormataHexa(leitura.Digito, 1)));
        QTableWidgetItem* lido = item(linha, ColunaLido);
        lido->setText(Texto(FormataHexa(leitura.Lido, 1)));
        lido->setBackground(leitura.Certo() ? Certo : Errado);
        lido->setToolTip(leitura.Certo() ? QStringLiteral("lido certo")
                                         : QStringLiteral("lido errado"));
        for (int no = 0; no < NosSaida; ++no) {
            const long double saida = leitura.Saidas[no];
            QTableWidgetItem* barra = item(linha, ColunaNo1 + no);
            barra->setText(Texto(FormataFixo(saida, 2, Separador)));
            // The bar gets the unrounded value: 0.496 is written as 0.50 but still drawn on the
            // side of a 0.
            barra->setData(BarraSaida::PapelValor, static_cast<double>(saida));
            // The first node stands for the highest bit: with four nodes, digit 6 (0110) expects
            // 0, 1, 1, 0.
            barra->setData(BarraSaida::PapelBit,
                           ((leitura.Digito >> (NosSaida - 1 - no)) & 1) != 0);
            barra->setToolTip(Texto(FormataFixo(saida, 14, Separador)));
        }
        // Without a round the column stays blank. The tooltip reads CertoDesde whenever this has a
        // value, so RodadasCerto may give one only for a reading that has it.
        const std::optional<int32_t> rodadas =
            RodadaMostrada ? RodadasCerto(leitura, *RodadaMostrada) : std::nullopt;
        QTableWidgetItem* certoHa = item(linha, ColunaCertoHa);
        certoHa->setText(rodadas ? Texto(FormataInteiro(*rodadas)) : QString());
        certoHa->setToolTip(rodadas ? QStringLiteral("certo desde a rodada %1")
                                          .arg(Texto(FormataInteiro(*leitura.CertoDesde)))
                                    : QString());
    }
}

NecessidadeJanela JanelaSaidas::Necessidade() {
    // The table's size hint is that of its rows and columns only while it is asked for here: a
    // table that follows its content would lay the window out again at every reading.
    TabelaSaidas->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    NecessidadeJanela necessidade = JanelaDaRede::Necessidade();
    TabelaSaidas->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    // Shorter, the table scrolls; four rows are still worth a window.
    const int linhas = std::max(TabelaSaidas->rowCount() - 4, 0);
    // With 10 rows the minimum is 6 * 20 = 120 pixels below the desired height; with four or fewer
    // the two are equal.
    necessidade.Minimo =
        QSize(necessidade.Desejado.width(), necessidade.Desejado.height() - linhas * AlturaLinha);
    return necessidade;
}
