/*
 * Tests how well a network still reads its patterns when cells are changed, in a worker thread,
 * and shows the outcome as a table, a confusion matrix, a map and a chart of levels. Inicia copies
 * what the test needs into an Execucao shared with the worker; the worker fills it, and
 * TerminaExecucao shows it only if it is still Atual. Abandona drops Atual, so late progress and
 * results are ignored. Resultados holds the table's levels of the test on show, while Testadas
 * keeps the chart's lines across tests; UltimaAtual says whether its last line is the test on
 * show.
 */
#include "ui/JanelaRobustez.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "comandos/MapaPesos.h"
#include "comandos/RegrasComandos.h"
#include "comandos/Sessao.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"
#include "ui/Dialogos.h"
#include "ui/GraficoNiveis.h"
#include "ui/MapaDecisivas.h"

namespace {

constexpr int Margem = 8;
constexpr int LadoCelula = 22;
constexpr int Rotulos = 14;                         // one line of axis title or digit labels
// Leaves the margin, a line for the turned axis title, one for the row digits and 4 pixels: 8 + 28
// + 4 = 40.
constexpr int Esquerda = Margem + 2 * Rotulos + 4;  // the first column's left edge
constexpr int Topo = Margem + 2 * Rotulos;          // the first row's top edge
constexpr int Lado = NumDigitos * LadoCelula;
constexpr int LarguraBarra = 160;

const QColor CorCheia{10, 40, 120};
const QColor SemPadrao{215, 215, 215};
const QColor Diagonal{235, 140, 0};

QString Texto(const std::string& texto) { return QString::fromStdString(texto); }

QString Digito(int32_t d) { return Texto(FormataHexa(d, 1)); }

// Only 1 takes the singular, so 0 would read "0 células trocadas".
QString Trocadas(int32_t k) {
    return QStringLiteral("%1 %2").arg(k).arg(k == 1 ? QStringLiteral("célula trocada")
                                                     : QStringLiteral("células trocadas"));
}

// "19 de 20": the counts behind a share.
QString DeTotal(int64_t parte, int64_t todo) {
    return Texto(FormataInteiro(parte) + " de " + FormataInteiro(todo));
}

// An empty total gives 0 instead of a division by zero. The cast comes before the division, which
// would otherwise be between integers: 19 of 20 gives 0.95, not 0.
long double Parte(int64_t parte, int64_t todo) {
    return todo == 0 ? 0.0L : static_cast<long double>(parte) / todo;
}

// The levels in the order they are tested: those of the table first, so that its progress shows
// early, then the pattern itself and the sampled ones.
constexpr std::array<int32_t, MaiorKNiveis + 1> OrdemDosNiveis = {1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10};

// What tells the current weights apart: the run of the network that made them, when its curve is
// still kept; otherwise the coming run without its noise, whose noise is not known.
IdentidadeRede IdentidadeDosPesos(const Sessao& sessao) {
    IdentidadeRede identidade;
    identidade.Execucao.Descricao = sessao.DescreveExecucao();
    const DescricaoExecucao& proxima = identidade.Execucao.Descricao;
    const auto& execucoes = sessao.ObtemCurvas().ObtemExecucoes();
    if (proxima.Continuacao && !execucoes.empty()) {
        const IdentidadeExecucao& ultima = execucoes.back()->Identidade;
        // With the same seed, a run that began at round 0 and did 500 rounds matches a coming run
        // that begins at 500. Only the last run kept is tried.
        if (ultima.Descricao.Semente == proxima.Semente &&
            ultima.Descricao.RodadaInicial + ultima.Rodadas == proxima.RodadaInicial)
            return {ultima, false};
    }
    // `proxima` refers to this same description, so it sees the change too; the next line reads
    // only Continuacao, which is left as it was.
    identidade.Execucao.Descricao.Ruido = 0;
    // When the coming run would not continue an earlier one, the weights have no run behind them.
    identidade.SemExecucao = !proxima.Continuacao;
    return identidade;
}

// Leaves out the number of samples, so a new test of the same weights and patterns with another
// number counts as the same network and replaces its line.
bool MesmaAmostra(const AmostraTeste& a, const AmostraTeste& b) {
    return a.Pesos.NosPorCamada == b.Pesos.NosPorCamada && a.Pesos.Pesos == b.Pesos.Pesos &&
           a.Padroes == b.Padroes;
}

// The flags leave out editing but allow selection. The item belongs to the table once setItem has
// taken it.
QTableWidgetItem* Item(const QString& texto, const QString& dica = {}) {
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    if (!dica.isEmpty()) item->setToolTip(dica);
    return item;
}

}  // namespace

MapaConfusao::MapaConfusao(char separador, QWidget* pai)
    : DesenhoComDicas(pai), Separador(separador) {
    setObjectName(QStringLiteral("MapaConfusao"));
    setAccessibleName(QStringLiteral("Matriz de confusão"));
    // The matrix is drawn at a fixed cell size, so anything smaller would cut it.
    setMinimumSize(sizeHint());
}

// The 46 pixels under the matrix hold the gap, the colour bar and its line of text, placed at the
// end of paintEvent.
QSize MapaConfusao::sizeHint() const { return {Esquerda + Lado + Margem + 8, Topo + Lado + 46}; }

void MapaConfusao::MostraTeste(std::optional<ResultadoTeste> teste) {
    Teste = std::move(teste);
    update();
}

// Mixes from white, where each channel is 1, towards CorCheia: red goes from 255 at 0 to 10 at 1.
// The clamp keeps a share outside 0 to 1 from giving a channel out of range.
QColor MapaConfusao::CorDaParte(long double parte) {
    const double p = std::clamp(static_cast<double>(parte), 0.0, 1.0);
    return QColor::fromRgbF(1 + (CorCheia.redF() - 1) * p, 1 + (CorCheia.greenF() - 1) * p,
                            1 + (CorCheia.blueF() - 1) * p);
}

// Rows are the digits drawn and columns the digits read. The indices are not checked; callers keep
// them within NumDigitos.
QRect MapaConfusao::RetanguloDaCelula(int32_t desenhado, int32_t lido) const {
    return {Esquerda + lido * LadoCelula, Topo + desenhado * LadoCelula, LadoCelula, LadoCelula};
}

QString MapaConfusao::DicaEm(QPoint ponto) const {
    if (!Teste) return {};
    // Stops at the number of patterns tested: the rows after them are the grey ones, which have no
    // counts to tell.
    for (int32_t d = 0; d < static_cast<int32_t>(Teste->Padroes.size()); ++d)
        for (int32_t l = 0; l < NumDigitos; ++l)
            if (RetanguloDaCelula(d, l).contains(ponto)) {
                const int64_t contagem = Teste->Matriz[d][l];
                // One row of the matrix belongs to one pattern, so the whole of a row is the
                // number of variants of a single pattern at this level.
                const int64_t linha = NumVariantes(Teste->K);
                return QStringLiteral("Desenhado %1, lido %2: %3 (%4)")
                    .arg(Digito(d), Digito(l), DeTotal(contagem, linha),
                         Texto(TextoPercentual(Parte(contagem, linha), Separador)));
            }
    return {};
}

void MapaConfusao::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    const QFontMetrics metricas(font());
    pintor.setPen(palette().color(QPalette::WindowText));
    pintor.drawText(QRect(Esquerda, Margem, Lado, Rotulos), Qt::AlignCenter,
                    QStringLiteral("Dígito lido"));
    pintor.save();
    // Moves the origin to the middle of the matrix's height and turns it, so that the text runs
    // upwards. The box below is centred on that origin, from -Lado / 2 to Lado / 2, in the turned
    // coordinates; restore() then undoes both steps for the rest of the painting.
    pintor.translate(Margem + metricas.ascent(), Topo + Lado / 2);
    pintor.rotate(-90);
    pintor.drawText(QRect(-Lado / 2, -metricas.ascent(), Lado, Rotulos), Qt::AlignCenter,
                    QStringLiteral("Dígito desenhado"));
    pintor.restore();
    // Without a test this is 0, so each cell below is painted grey and `Teste` is not read.
    const auto linhas = Teste ? static_cast<int32_t>(Teste->Padroes.size()) : 0;
    const long double maior = MaiorParte();
    for (int32_t i = 0; i < NumDigitos; ++i) {
        pintor.drawText(QRect(Esquerda + i * LadoCelula, Margem + Rotulos, LadoCelula, Rotulos),
                        Qt::AlignCenter, Digito(i));
        pintor.drawText(QRect(Margem + Rotulos, Topo + i * LadoCelula, Rotulos, LadoCelula),
                        Qt::AlignCenter, Digito(i));
    }
    for (int32_t d = 0; d < NumDigitos; ++d)
        for (int32_t l = 0; l < NumDigitos; ++l) {
            const QRect celula = RetanguloDaCelula(d, l);
            const long double parte =
                d < linhas ? Parte(Teste->Matriz[d][l], NumVariantes(Teste->K)) : 0;
            // Colours are relative to the largest share in the matrix: if that is 0.4, a cell of
            // 0.1 is painted at a quarter of full strength. MaiorParte does not return 0, so the
            // division holds even when all counts are 0.
            pintor.fillRect(celula, d < linhas ? CorDaParte(parte / maior) : SemPadrao);
        }
    pintor.setPen(QColor(200, 200, 200));
    // One line more than there are cells, to close the right and bottom edges.
    for (int32_t i = 0; i <= NumDigitos; ++i) {
        pintor.drawLine(Esquerda + i * LadoCelula, Topo, Esquerda + i * LadoCelula, Topo + Lado);
        pintor.drawLine(Esquerda, Topo + i * LadoCelula, Esquerda + Lado, Topo + i * LadoCelula);
    }
    // The diagonal: read as drawn.
    pintor.setPen(QPen(Diagonal, 2));
    // Outlined after the grid lines, so that they do not cross the outline; the inset keeps most
    // of the 2-pixel pen within the cell.
    for (int32_t d = 0; d < linhas; ++d)
        pintor.drawRect(RetanguloDaCelula(d, d).adjusted(1, 1, -1, -1));

    const int barra = Topo + Lado + 10;
    QLinearGradient gradiente(Esquerda, 0, Esquerda + LarguraBarra, 0);
    gradiente.setColorAt(0, CorDaParte(0));
    gradiente.setColorAt(1, CorDaParte(1));
    pintor.fillRect(Esquerda, barra, LarguraBarra, 10, gradiente);
    pintor.setPen(palette().color(QPalette::WindowText));
    pintor.drawRect(Esquerda, barra, LarguraBarra, 10);
    const int texto = barra + 12 + metricas.ascent();
    pintor.drawText(Esquerda, texto, QStringLiteral("0%"));
    // The bar's full colour stands for the largest share, so its right end carries that number and
    // not 100%.
    const QString textoMaior = Texto(TextoPercentual(maior, Separador));
    pintor.drawText(Esquerda + LarguraBarra - metricas.horizontalAdvance(textoMaior), texto,
                    textoMaior);
    pintor.drawText(Esquerda + LarguraBarra + 10, barra + metricas.ascent(),
                    QStringLiteral("parte das variantes da linha"));
    pintor.drawText(Esquerda + LarguraBarra + 10, texto, QStringLiteral("contorno: lido certo"));
}

// Gives 1 when there is no test or no count above 0, which keeps paintEvent from dividing by zero
// and labels the bar up to 100%.
long double MapaConfusao::MaiorParte() const {
    long double maior = 0;
    if (Teste)
        for (const auto& linha : Teste->Matriz)
            for (const int64_t contagem : linha)
                maior = std::max(maior, Parte(contagem, NumVariantes(Teste->K)));
    return maior > 0 ? maior : 1;
}

JanelaRobustez::JanelaRobustez(const ArgumentosJanela& argumentos)
    : JanelaDaRede(argumentos,
                   {"FormRobustez", QStringLiteral("Teste de Robustez"), ContextoRobustez}) {
    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    LblSituacao->setWordWrap(true);
    LblSituacao->setTextFormat(Qt::PlainText);  // it names the user's network
    BarraTeste = new QProgressBar(this);
    BarraTeste->setObjectName(QStringLiteral("BarraTeste"));
    BarraTeste->setTextVisible(false);
    // In thousandths, the unit in which MostraAvanco works out the progress.
    BarraTeste->setRange(0, 1000);
    BarraTeste->setValue(0);
    const auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    BtnTestar = botao("BtnTestar", QStringLiteral("&Testar"));
    BtnCancelar = botao("BtnCancelar", QStringLiteral("&Cancelar"));
    BtnCancelar->setEnabled(false);
    BtnExportar = botao("BtnExportarRobustez", QStringLiteral("&Exportar..."));
    BtnExportar->setEnabled(false);
    BtnFechar = CriaBotaoFechar("BtnFecharRobustez");

    // Three fixed columns and then one per level: column 3 + i belongs to Resultados[i], the level
    // with i + 1 cells changed.
    TabelaRobustez = new QTableWidget(0, 3 + MaiorK, this);
    TabelaRobustez->setObjectName(QStringLiteral("TabelaRobustez"));
    TabelaRobustez->setAccessibleName(QStringLiteral("Leituras de cada padrão"));
    QStringList titulos = {QStringLiteral("Padrão"), QStringLiteral("Lido"),
                           QStringLiteral("Certo")};
    for (int32_t k = 1; k <= MaiorK; ++k) titulos << Trocadas(k);
    TabelaRobustez->setHorizontalHeaderLabels(titulos);
    TabelaRobustez->verticalHeader()->hide();
    TabelaRobustez->verticalHeader()->setDefaultSectionSize(18);
    TabelaRobustez->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TabelaRobustez->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabelaRobustez->setMinimumWidth(430);

    CBKMatriz = new QComboBox(this);
    CBKMatriz->setObjectName(QStringLiteral("CBKMatriz"));
    // Entry i stands for i + 1 changed cells, the same order as Resultados, so CBKMatrizSelect can
    // use the index as it is.
    for (int32_t k = 1; k <= MaiorK; ++k) CBKMatriz->addItem(Trocadas(k));
    Mapa = new MapaConfusao(Separador, this);
    Decisivas = new MapaDecisivas(Separador, this);
    Grafico = new GraficoNiveis(Separador, this);
    LblAmostra = new QLabel(this);
    LblAmostra->setObjectName(QStringLiteral("LblAmostra"));
    LblAmostra->setWordWrap(true);
    TxtAmostras = new QSpinBox(this);
    TxtAmostras->setObjectName(QStringLiteral("TxtAmostras"));
    // The ceiling is the number of variants at the highest level tested. The spin box works in
    // int, so that number has to fit in one.
    TxtAmostras->setRange(1, static_cast<int>(NumVariantes(MaiorKNiveis)));
    TxtAmostras->setValue(static_cast<int>(AmostrasPadrao));
    TxtAmostras->setToolTip(
        QStringLiteral("Variantes sorteadas de cada padrão acima de %1 células trocadas; vale "
                       "no próximo teste.")
            .arg(MaximoKCompleto));
    auto* rotuloAmostras = new QLabel(QStringLiteral("&Amostras por padrão:"), this);
    rotuloAmostras->setBuddy(TxtAmostras);
    BtnLimparAnteriores = botao("BtnLimparAnteriores", QStringLiteral("&Limpar Anteriores"));
    BtnLimparAnteriores->setToolTip(
        QStringLiteral("Tira do gráfico as redes testadas antes; fica só a atual."));
    BtnExportarNiveis = botao("BtnExportarNiveis", QStringLiteral("Exportar Ní&veis..."));

    auto* topo = new QHBoxLayout;
    topo->addWidget(BarraTeste, 1);
    topo->addWidget(BtnTestar);
    topo->addWidget(BtnCancelar);
    topo->addWidget(BtnExportar);
    topo->addWidget(BtnFechar);
    auto* matriz = new QVBoxLayout;
    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Matriz de confusão com"), this));
    escolha->addWidget(CBKMatriz);
    escolha->addStretch();
    matriz->addLayout(escolha);
    matriz->addWidget(Mapa);
    matriz->addStretch();
    // The maps side by side above; the table beside the chart and its options below.
    auto* mapas = new QHBoxLayout;
    mapas->addLayout(matriz);
    mapas->addSpacing(12);
    mapas->addWidget(Decisivas, 0, Qt::AlignTop);
    mapas->addStretch();
    auto* amostras = new QHBoxLayout;
    amostras->addWidget(rotuloAmostras);
    amostras->addWidget(TxtAmostras);
    amostras->addStretch();
    amostras->addWidget(BtnLimparAnteriores);
    amostras->addWidget(BtnExportarNiveis);
    auto* grafico = new QVBoxLayout;
    grafico->addWidget(Grafico, 1);
    grafico->addWidget(LblAmostra);
    grafico->addLayout(amostras);
    auto* niveis = new QHBoxLayout;
    niveis->addWidget(TabelaRobustez);
    niveis->addLayout(grafico, 1);
    // What the test shows scrolls on a screen too small for it, so that the window still fits.
    Conteudo = new QWidget;
    auto* resultados = new QVBoxLayout(Conteudo);
    resultados->setContentsMargins(0, 0, 0, 0);
    resultados->addLayout(mapas);
    resultados->addLayout(niveis, 1);
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("AreaRobustez"));
    rolagem->setFrameShape(QFrame::NoFrame);
    // Lets the content grow with the window, so that the chart's stretch has room to use; below
    // the content's minimum size the area scrolls.
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(Conteudo);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(LblSituacao);
    disposicao->addLayout(topo);
    disposicao->addWidget(rolagem, 1);

    Liga(BtnTestar, &JanelaRobustez::BtnTestarClick);
    Liga(BtnCancelar, &JanelaRobustez::BtnCancelarClick);
    Liga(BtnExportar, &JanelaRobustez::BtnExportarClick);
    Liga(BtnLimparAnteriores, &JanelaRobustez::BtnLimparAnterioresClick);
    Liga(BtnExportarNiveis, &JanelaRobustez::BtnExportarNiveisClick);
    // activated: the user's choice; the program sets no other.
    connect(CBKMatriz, &QComboBox::activated, this, &JanelaRobustez::CBKMatrizSelect);
    // Puts the table, maps, chart, bar and buttons in their empty state, so it has to follow the
    // creation of them all.
    Limpa(QString());
}

NecessidadeJanela JanelaRobustez::Necessidade() {
    // The whole content unscrolled; at the least, the buttons and a corner of the results.
    layout()->activate();
    const QMargins margens = layout()->contentsMargins();
    const int espaco = layout()->spacing();
    const QSize conteudo = Conteudo->sizeHint();
    // The heights of the label and of the row of buttons, with the two gaps that separate the
    // window's three rows.
    const int acima =
        LblSituacao->sizeHint().height() + BtnTestar->sizeHint().height() + 2 * espaco;
    const QSize desejado(std::max(conteudo.width(), layout()->minimumSize().width()) +
                             margens.left() + margens.right(),
                         conteudo.height() + acima + margens.top() + margens.bottom());
    NecessidadeJanela necessidade = JanelaDaRede::Necessidade();
    // Qt sets WA_Resized once a widget has been given a size explicitly; from then on the base
    // class's wish stands.
    if (!testAttribute(Qt::WA_Resized)) necessidade.Desejado = desejado;
    necessidade.Minimo = necessidade.Minimo.expandedTo(QSize(480, 320));
    return necessidade;
}

// Asks the worker to stop and then waits for it. The worker's progress callback uses `this`, so
// the window must not go before its threads have ended.
JanelaRobustez::~JanelaRobustez() {
    Abandona();
    EsperaFios();
}

// Returns whether a test was started. The dereference below counts on RecusaTreinar refusing a
// null network.
bool JanelaRobustez::Testa() {
    const Rede* rede = SessaoAtual.ObtemRede();
    if (const auto recusa = RecusaTreinar(rede)) {
        Dialogo.MostraMensagem(this, Texto(*recusa));
        return false;
    }
    Inicia(*rede);
    return true;
}

void JanelaRobustez::Mostra() {
    if (const auto recusa = RecusaTreinar(SessaoAtual.ObtemRede())) {
        // The message is given to the parent because this window may not be on screen yet.
        Dialogo.MostraMensagem(parentWidget(), Texto(*recusa));
        return;
    }
    MostraAoLado();
    Testa();
}

void JanelaRobustez::RedeMudou() {
    // The results shown are of a network that is no longer there.
    Abandona();
    Limpa(QStringLiteral("A rede ou os padrões mudaram."));
    // While one call is pending, further changes only clear the window, so a burst of changes
    // leads to one new test. A hidden window starts none.
    if (!isVisible() || MudancaPendente) return;
    // Once the handler that changed the network has ended: a file load changes it many times.
    MudancaPendente = true;
    // A zero timer fires once control is back in the event loop. With `this` as its context it is
    // dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        MudancaPendente = false;
        // Asked again, since the window may have been closed between the change and this call; the
        // network, too, is fetched afresh rather than captured earlier.
        if (!isVisible()) return;
        const Rede* rede = SessaoAtual.ObtemRede();
        if (const auto recusa = RecusaTreinar(rede))
            Limpa(Texto(*recusa));
        else
            Executa([this, rede] { Inicia(*rede); });
    });
}

// Any earlier test is given up first, so at most one is current. The copy of the weights and
// patterns lets the network change while the worker reads its own data.
void JanelaRobustez::Inicia(const Rede& rede) {
    Abandona();
    auto execucao = std::make_shared<Execucao>();
    execucao->Amostra = CopiaAmostra(rede);
    execucao->Identidade = IdentidadeDosPesos(SessaoAtual);
    // Read here, in the window's thread; moving the spin box later does not affect the test under
    // way.
    execucao->Amostras = TxtAmostras->value();
    Limpa(QStringLiteral("Testando a rede \"%1\"...").arg(Texto(rede.ObtemIdentificacao())));
    RedeTestada = rede.ObtemIdentificacao();
    PoeAvanco(0);
    BtnCancelar->setEnabled(true);
    // Set before the worker starts, since its progress and its end are accepted only when their
    // `execucao` equals Atual.
    Atual = execucao;
    ComecaFio(
        [this, execucao, espera = Espera] {
            // An exception must not leave the thread's function, so it is kept in the shared
            // record and thrown again by TerminaExecucao.
            try {
                const auto avanco = [this, execucao, &espera](int64_t feitas, int64_t total) {
                    // This callback runs in the worker. The queued call carries the counts to the
                    // window's thread, where the comparison with Atual and the change to the bar
                    // take place, so the worker does not read Atual itself.
                    QMetaObject::invokeMethod(
                        this,
                        [this, execucao, feitas, total] {
                            if (execucao == Atual) MostraAvanco(feitas, total);
                        },
                        Qt::QueuedConnection);
                    if (espera) espera();
                };
                // Results come in the order of OrdemDosNiveis. Without a value in Resultados, and
                // without an error, TerminaExecucao takes the test as cancelled.
                execucao->Resultados = TestaNiveis(execucao->Amostra, OrdemDosNiveis,
                                                   execucao->Amostras, avanco, &execucao->Pedido);
            } catch (...) {
                execucao->Erro = std::current_exception();
            }
        },
        [this, execucao] { TerminaExecucao(execucao); });
}

void JanelaRobustez::TerminaExecucao(const std::shared_ptr<Execucao>& execucao) {
    if (execucao != Atual) return;  // cancelled or outdated: nothing of it is shown
    // Cleared before the outcome is looked at, so that the window is idle again even when the
    // error below is thrown on.
    Atual.reset();
    BtnCancelar->setEnabled(false);
    if (execucao->Erro) {
        Limpa(QStringLiteral("O teste terminou por um erro."));
        std::rethrow_exception(execucao->Erro);
    }
    if (!execucao->Resultados) {
        Limpa(QStringLiteral("Teste cancelado: nada foi mostrado."));
        return;
    }
    std::vector<ResultadoTeste> niveis = std::move(*execucao->Resultados);
    // Ties the copy below to the order of testing: if the entry at MaiorK - 1 were another level,
    // the first MaiorK results would no longer be the table's.
    static_assert(OrdemDosNiveis[MaiorK - 1] == MaiorK);
    // Must come before the sort: afterwards level 0 would be first and each column of the table
    // would show the level before its own.
    Resultados.assign(niveis.begin(), niveis.begin() + MaiorK);
    std::ranges::sort(niveis, {}, &ResultadoTeste::K);
    // The same weights and patterns tested again, with another sample, replace their line.
    if (!Testadas.empty() && MesmaAmostra(Testadas.back().Amostra, execucao->Amostra))
        Testadas.pop_back();
    // Drops the oldest line to make room, so that Testadas stays within MaiorNumRedes.
    if (Testadas.size() == MaiorNumRedes) Testadas.erase(Testadas.begin());
    // The sample is moved away here, after MesmaAmostra has read it; from now on it is found in
    // Testadas.back().
    Testadas.push_back({execucao->Identidade, std::move(execucao->Amostra), execucao->Amostras,
                        std::move(niveis)});
    // Set before the results are shown, because MostraNiveis reads it to mark the current line.
    UltimaAtual = true;
    MostraResultados();
}

void JanelaRobustez::MostraAvanco(int64_t feitas, int64_t total) {
    // Rounded up: the bar moves as soon as anything is done.
    PoeAvanco(total == 0 ? 0 : static_cast<int>((1000 * feitas + total - 1) / total));
    BarraTeste->setToolTip(DeTotal(feitas, total) + QStringLiteral(" classificações"));
}

void JanelaRobustez::PoeAvanco(int milesimos) {
    // A progress bar paints itself at once when its value changes, and with it whatever it
    // overlaps; with updates off for the change it is painted with the rest of the window, after
    // the handler, instead of in the middle of a training run's end or of each step of the test.
    BarraTeste->setUpdatesEnabled(false);
    BarraTeste->setValue(milesimos);
    BarraTeste->setUpdatesEnabled(true);  // and asks for the paint
}

// Asks the current test to stop and lets go of it without waiting. The worker holds its own share
// of the Execucao, so its data lasts until it ends. Without a test under way it only disables the
// button.
void JanelaRobustez::Abandona() {
    if (Atual) Atual->Pedido.Pede();
    Atual.reset();
    BtnCancelar->setEnabled(false);
}

// Empties what belongs to the test on show but leaves Testadas alone: the chart keeps its lines,
// merely with none marked as current.
void JanelaRobustez::Limpa(const QString& situacao) {
    Resultados.clear();
    TabelaRobustez->setRowCount(0);
    Mapa->MostraTeste(std::nullopt);
    Decisivas->MostraTeste(nullptr, {});
    // Has to come before MostraNiveis, which would otherwise still mark the last line as current.
    UltimaAtual = false;
    MostraNiveis();
    BtnExportar->setEnabled(false);
    PoeAvanco(0);
    BarraTeste->setToolTip(QString());
    LblSituacao->setText(situacao.isEmpty() ? QStringLiteral("Nenhum teste feito.") : situacao);
}

void JanelaRobustez::MostraResultados() {
    // The pattern's index, its reading and whether that was right are taken from the first level
    // alone; the later levels add only their shares.
    const ResultadoTeste& primeiro = Resultados.front();
    const auto numPadroes = static_cast<int>(primeiro.Padroes.size());
    // One row per pattern and a last one for the totals.
    TabelaRobustez->setRowCount(numPadroes + 1);
    for (int p = 0; p < numPadroes; ++p) {
        const ResultadoPadrao& padrao = primeiro.Padroes[p];
        TabelaRobustez->setItem(p, 0, Item(Texto(FormataInteiro(padrao.Indice))));
        TabelaRobustez->setItem(p, 1, Item(Texto(padrao.Hexa)));
        TabelaRobustez->setItem(p, 2,
                                Item(padrao.Certo ? QStringLiteral("sim") : QStringLiteral("não")));
        for (int32_t i = 0; i < MaiorK; ++i) {
            // Pairs the levels by position, so each one must list the patterns in the same order.
            const ResultadoPadrao& dele = Resultados[i].Padroes[p];
            TabelaRobustez->setItem(
                p, 3 + i,
                Item(Texto(TextoPercentual(Parte(dele.VariantesCertas, dele.Variantes), Separador)),
                     DeTotal(dele.VariantesCertas, dele.Variantes)));
        }
    }
    TabelaRobustez->setItem(numPadroes, 0, Item(QStringLiteral("Todos")));
    TabelaRobustez->setItem(numPadroes, 1, Item(QString()));
    TabelaRobustez->setItem(numPadroes, 2, Item(DeTotal(primeiro.PadroesCertos, numPadroes)));
    for (int32_t i = 0; i < MaiorK; ++i)
        TabelaRobustez->setItem(
            numPadroes, 3 + i,
            Item(Texto(TextoPercentual(Resultados[i].TaxaAcerto(), Separador)),
                 DeTotal(Resultados[i].VariantesCertas, Resultados[i].Variantes)));
    // Shows the matrix for the level already chosen in the box, which a new test does not change.
    CBKMatrizSelect();
    Decisivas->MostraTeste(&Resultados.front(), Testadas.back().Amostra.Padroes);
    MostraNiveis();
    BtnExportar->setEnabled(true);
    LblSituacao->setText(
        QStringLiteral("Rede \"%1\", %2 padrões: cada padrão como desenhado e todas as variantes "
                       "com 1, 2 e 3 células trocadas.")
            .arg(Texto(RedeTestada))
            .arg(numPadroes));
}

// Clears the matrix when nothing is chosen or when Resultados is empty, as it is after Limpa,
// because no index is then in range.
void JanelaRobustez::CBKMatrizSelect() {
    const int i = CBKMatriz->currentIndex();
    Mapa->MostraTeste(i >= 0 && i < static_cast<int>(Resultados.size())
                          ? std::optional(Resultados[i])
                          : std::nullopt);
}

void JanelaRobustez::BtnTestarClick() { Testa(); }

void JanelaRobustez::BtnCancelarClick() {
    if (!Atual) return;
    // TerminaExecucao will ignore this test from now on, so its message of cancellation has to be
    // given here.
    Abandona();
    Limpa(QStringLiteral("Teste cancelado: nada foi mostrado."));
}

void JanelaRobustez::BtnExportarClick() {
    // Resultados is emptied when a new test starts, so a table can be exported only while its test
    // is on show.
    if (Resultados.empty()) return;
    const QString nome = EscolheArquivoParaGravar(
        Dialogo, this, QStringLiteral("Planilha CSV (*.csv)"), QStringLiteral(".csv"), RedeTestada);
    if (nome.isEmpty()) return;
    GravaCsvTestes(nome.toStdString(), Resultados, Separador);
}

// One entry per line of Testadas, in the same order, so MostraNiveis can point at the current one
// by index. The chart gets the short labels and the exported file the complete ones.
std::vector<NiveisRede> JanelaRobustez::Niveis(bool rotulosCompletos) const {
    std::vector<IdentidadeRede> identidades;
    for (const RedeNoGrafico& rede : Testadas) identidades.push_back(rede.Identidade);
    const std::vector<std::string> curtos = RotulosDeRedes(identidades, Separador);
    std::vector<NiveisRede> niveis;
    for (std::size_t i = 0; i < Testadas.size(); ++i)
        niveis.push_back(
            {rotulosCompletos ? RotuloCompletoDaRede(identidades[i], Separador) : curtos[i],
             Testadas[i].Amostras, Testadas[i].Niveis});
    return niveis;
}

void JanelaRobustez::MostraNiveis() {
    // UltimaAtual is set only right after a line was added, and clearing the earlier lines keeps
    // that one, so Testadas is not empty when 1 is taken from its size.
    Grafico->Mostra(Niveis(false), UltimaAtual ? std::optional(Testadas.size() - 1) : std::nullopt);
    // The number used by the test on show or, with none, the one the next test would use.
    const int64_t amostras = UltimaAtual ? Testadas.back().Amostras : TxtAmostras->value();
    LblAmostra->setText(
        QStringLiteral("Até %1 células trocadas, todas as variantes; acima, %2 sorteadas de cada "
                       "padrão, ou todas se não houver tantas (semente %3 + K, a mesma em todo "
                       "teste).")
            .arg(MaximoKCompleto)
            .arg(Texto(FormataInteiro(amostras)))
            .arg(SementeAmostras));
    // There is something to clear when a line other than the current one exists: from two lines on
    // if the last is current, from one on if not.
    BtnLimparAnteriores->setEnabled(Testadas.size() > (UltimaAtual ? 1u : 0u));
    BtnExportarNiveis->setEnabled(!Testadas.empty());
}

void JanelaRobustez::BtnLimparAnterioresClick() {
    // With four lines and the last one current, the first three go; with none current, all four
    // go.
    Testadas.erase(Testadas.begin(), Testadas.end() - (UltimaAtual ? 1 : 0));
    MostraNiveis();
}

void JanelaRobustez::BtnExportarNiveisClick() {
    if (Testadas.empty()) return;
    const QString nome = EscolheArquivoParaGravar(
        Dialogo, this, QStringLiteral("Planilha CSV (*.csv)"), QStringLiteral(".csv"),
        RedeTestada.empty() ? std::string("niveis") : RedeTestada + "-niveis");
    if (nome.isEmpty()) return;
    TabelaCsv tabela(nome.toStdString(), Separador);
    EscreveCsvNiveis(tabela, Niveis(true));
    // Comes after all the levels have been added to the table, so that the file holds them all.
    tabela.Salva();
}
