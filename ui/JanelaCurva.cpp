/*
 * Plots the mean error of training runs over their rounds as Qt Charts lines, with each run's test
 * error beside it and a dashed line for the last run's error rate. Atualiza compares the history
 * with what is drawn and rebuilds everything, adds new runs or redraws just the last, then
 * AjustaEixos fits the axes. Run i of the history owns entry i of Series, SeriesTeste and Ocultas,
 * so these lists must grow and be cleared together. Ajustando marks range changes the window makes
 * itself; a change without it counts as the user's zoom and sets Aproximado, which keeps
 * AjustaEixos from refitting. The rest reads values under the pointer, hides runs through the
 * legend and exports to CSV or PNG.
 */
#include "ui/JanelaCurva.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "comandos/TestePadroes.h"
#include "learning/HistoricoCurvas.h"
#include "learning/MarcasEixo.h"
#include "learning/RotulosExecucoes.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"
#include "ui/AcessoBotaoMenu.h"
#include "ui/Dialogos.h"
#include "ui/TituloAplicacao.h"

// The plot's view: a rectangle dragged with the left button zooms into it, the right button
// zooms back out a step, the wheel zooms in or out around the pointer; the pointer's place is
// reported as it moves.
class VistaCurvas : public QChartView {
  public:
    VistaCurvas(QChart* grafico, QWidget* pai, std::function<void(QPointF)> ponteiro)
        : QChartView(grafico, pai), Ponteiro(std::move(ponteiro)) {
        setRubberBand(QChartView::RectangleRubberBand);
        // Without tracking, Qt sends move events only while a button is held, and the reading
        // would not follow a free pointer.
        setMouseTracking(true);
    }

  protected:
    void mouseMoveEvent(QMouseEvent* evento) override {
        // The base class goes first, as it draws the zoom rectangle while the left button drags.
        QChartView::mouseMoveEvent(evento);
        Ponteiro(evento->position());
    }
    void leaveEvent(QEvent* evento) override {
        QChartView::leaveEvent(evento);
        // This point lies outside the plot area, so LeituraEm answers it with an empty text and
        // the label clears.
        Ponteiro(QPointF(-1, -1));
    }
    void wheelEvent(QWheelEvent* evento) override {
        const QRectF area = chart()->plotArea();
        // The event gives view coordinates, while plotArea is in the chart's own, so the point
        // passes through the scene first.
        const QPointF ponto = chart()->mapFromScene(mapToScene(evento->position().toPoint()));
        if (!area.contains(ponto) || evento->angleDelta().y() == 0) return;
        // A notch in brings the plot 25 % closer, the point under the pointer staying put.
        const double fator = evento->angleDelta().y() > 0 ? 0.8 : 1.25;
        // Each edge's distance to the pointer is scaled by the same factor. With the pointer 100
        // px from the left of a 500 px plot, a factor of 0.8 gives a rectangle 400 px wide
        // starting 80 px left of it: the pointer is still a fifth of the way in. At 1.25 the
        // rectangle is larger than the plot, so zooming "in" to it zooms out.
        chart()->zoomIn(QRectF(ponto.x() - (ponto.x() - area.left()) * fator,
                               ponto.y() - (ponto.y() - area.top()) * fator, area.width() * fator,
                               area.height() * fator));
        evento->accept();
    }

  private:
    std::function<void(QPointF)> Ponteiro;  // told where the pointer is; (-1, -1) when it left
};

namespace {

// Colours that stay apart on white, in the order the runs get them.
const QColor Cores[] = {QColor(0, 90, 181),   QColor(220, 50, 32), QColor(0, 140, 70),
                        QColor(150, 60, 170), QColor(230, 130, 0), QColor(0, 150, 160)};

// Pixels between two ticks at the least, along each axis.
constexpr double PixelsPorMarcaRodadas = 90, PixelsPorMarcaErro = 40;

// Replaces the axis' ticks by `marcas`, keeping its range.
void PoeMarcas(QCategoryAxis* eixo, const std::vector<MarcaEixo>& marcas) {
    // Taken before the categories change and set again at the end, because the start value and the
    // categories may move the axis' range.
    const double minimo = eixo->min(), maximo = eixo->max();
    // The old labels go first: a category axis takes each label only once, so a tick that stays
    // would clash with its earlier self.
    for (const QString& rotulo : eixo->categoriesLabels()) eixo->remove(rotulo);
    // A category reaches from the end of the one before, the first from the start value: the
    // start sits below every tick, so that each is a category's end, where its text is shown.
    eixo->setStartValue(marcas.empty() ? minimo : std::min(minimo, marcas.front().Valor) - 1);
    for (const MarcaEixo& marca : marcas)
        eixo->append(QString::fromStdString(marca.Texto), marca.Valor);
    eixo->setRange(minimo, maximo);
}

QCategoryAxis* CriaEixo(const QString& titulo) {
    auto* eixo = new QCategoryAxis;
    eixo->setTitleText(titulo);
    // The text stands at a category's end value and not in its middle; PoeMarcas relies on this to
    // turn categories into ticks.
    eixo->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return eixo;
}

// " · erro de teste 0,0123 (acerto 87,5%) na rodada 640": the last test error measured at or
// before round `rodada`; empty when none was.
std::string LeituraTeste(const std::vector<PontoTeste>& teste, int64_t rodada, char separador) {
    // Finds the first point after the round, so the one before it is the answer; the points must
    // be in ascending order of round. With tests at 10, 20 and 30, round 25 gives the one at 20,
    // round 20 gives that same one, and round 5 gives none.
    const auto depois =
        std::upper_bound(teste.begin(), teste.end(), rodada,
                         [](int64_t r, const PontoTeste& ponto) { return r < ponto.Rodada; });
    if (depois == teste.begin()) return {};
    const PontoTeste& ponto = *std::prev(depois);
    return " · erro de teste " + TextoLeitura(ponto.Erro, separador) + " (acerto " +
           TextoPercentual(ponto.Acerto, separador) + ") na rodada " + FormataInteiro(ponto.Rodada);
}

// The hint of a run's test error in the legend: its whole label and every how many rounds the
// test set was read.
QString DicaTeste(const ExecucaoCurva& execucao, char separador) {
    // The interval is read off the first point's round, which needs a second point: a single one
    // may be just the last round of a short run.
    const std::vector<PontoTeste>& teste = execucao.Curva.ObtemTeste();
    std::string dica = "Erro de teste de " + RotuloCompleto(execucao.Identidade, separador);
    // The rounds measured are the multiples of the interval and the last one.
    if (teste.size() >= 2)
        dica += ", medido a cada " + FormataInteiro(teste[0].Rodada) + " rodadas e na última";
    return QString::fromStdString(dica);
}

// Sets a flag for as long as it lives.
struct Ergue {
    // Keeps the flag's earlier value instead of assuming false, so guards can nest: when
    // MostraMarcas ends inside AjustaEixos, the flag stays up until the outer guard ends too.
    explicit Ergue(bool& flag) : Flag(flag), Antes(flag) { Flag = true; }
    ~Ergue() { Flag = Antes; }
    bool& Flag;
    bool Antes;
};

}  // namespace

JanelaCurva::JanelaCurva(const ArgumentosJanela& argumentos)
    : JanelaDaRede(argumentos, {"JanelaCurva", TituloAplicacao + QStringLiteral(" - Curva de Erro"),
                                ContextoCurva, FeicaoJanela::Aspecto::Grafico}),
      Historico(argumentos.SessaoAtual.ObtemCurvas()) {
    resize(980, 600);

    Grafico = new QChart;
    Grafico->legend()->setAlignment(Qt::AlignBottom);
    Grafico->legend()->setShowToolTips(false);  // its own tooltip holds the whole label
    Grafico->setAnimationOptions(QChart::NoAnimation);
    // Redrawn every IntervaloPintura while a run goes on: a plain background paints fastest.
    Grafico->setDropShadowEnabled(false);
    Grafico->setBackgroundRoundness(0);
    EixoRodadas = CriaEixo(QStringLiteral("Rodada"));
    EixoErro = CriaEixo(QStringLiteral("Erro médio"));
    Grafico->addAxis(EixoRodadas, Qt::AlignBottom);
    Grafico->addAxis(EixoErro, Qt::AlignLeft);
    // Each axis reports its changes separately, both those made by a zoom and those made by this
    // class; FaixaMudou tells them apart by Ajustando.
    connect(EixoRodadas, &QValueAxis::rangeChanged, this, [this] { FaixaMudou(); });
    connect(EixoErro, &QValueAxis::rangeChanged, this, [this] { FaixaMudou(); });
    Vista = new VistaCurvas(Grafico, this,
                            [this](QPointF ponto) { Leitura->setText(LeituraEm(ponto)); });
    Vista->setObjectName(QStringLiteral("GraficoCurva"));
    Vista->setAccessibleName(QStringLiteral("Curva de Erro"));
    Vista->setRenderHint(QPainter::Antialiasing, false);

    Logaritmica = new QCheckBox(QStringLiteral("Escala &logarítmica"), this);
    Logaritmica->setObjectName(QStringLiteral("EscalaLogaritmica"));
    RodadasLogaritmicas = new QCheckBox(QStringLiteral("&Rodadas em escala logarítmica"), this);
    RodadasLogaritmicas->setObjectName(QStringLiteral("RodadasLogaritmicas"));
    Continuas = new QCheckBox(QStringLiteral("&Continuações após a anterior"), this);
    Continuas->setObjectName(QStringLiteral("ContinuacoesAposAAnterior"));
    Continuas->setToolTip(
        QStringLiteral("Desenha cada continuação a partir da rodada em que terminou a execução "
                       "da qual ela continua."));
    for (QCheckBox* opcao : {Logaritmica, RodadasLogaritmicas, Continuas})
        connect(opcao, &QCheckBox::toggled, this, [this] { Executa([this] { RedesenhaTudo(); }); });
    auto* verTudo = new QPushButton(QStringLiteral("Ver &Tudo"), this);
    verTudo->setObjectName(QStringLiteral("BtnVerTudo"));
    Liga(verTudo, &JanelaCurva::VerTudoClick);
    auto* limpar = new QPushButton(QStringLiteral("Lim&par"), this);
    limpar->setObjectName(QStringLiteral("BtnLimparCurva"));
    Liga(limpar, &JanelaCurva::LimparClick);
    Desfazer = new QPushButton(QStringLiteral("&Desfazer"), this);
    Desfazer->setObjectName(QStringLiteral("BtnDesfazerLimpeza"));
    Desfazer->setToolTip(QStringLiteral("Traz de volta as curvas que \"Limpar\" apagou."));
    Liga(Desfazer, &JanelaCurva::DesfazerClick);
    auto* exportar = new QPushButton(QStringLiteral("&Exportar"), this);
    exportar->setObjectName(QStringLiteral("BtnExportarCurva"));
    auto* menu = new QMenu(QStringLiteral("Exportar"), exportar);
    menu->setObjectName(QStringLiteral("MnuExportarCurva"));
    menu->setAccessibleName(QStringLiteral("Exportar"));
    QAction* csv = menu->addAction(QStringLiteral("&Tabela CSV..."));
    csv->setObjectName(QStringLiteral("MnuExportarCsv"));
    connect(csv, &QAction::triggered, this, [this] { ExportarCsvClick(); });
    QAction* png = menu->addAction(QStringLiteral("&Imagem PNG..."));
    png->setObjectName(QStringLiteral("MnuExportarPng"));
    connect(png, &QAction::triggered, this, [this] { ExportarPngClick(); });
    exportar->setMenu(menu);
    TornaMenuAcessivel(exportar);
    Leitura = new QLabel(this);
    Leitura->setObjectName(QStringLiteral("LeituraCurva"));

    auto* opcoes = new QHBoxLayout;
    for (QCheckBox* opcao : {Logaritmica, RodadasLogaritmicas, Continuas}) opcoes->addWidget(opcao);
    opcoes->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Leitura, 1);
    for (QPushButton* botao : {verTudo, limpar, Desfazer, exportar}) botoes->addWidget(botao);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(Vista);
    disposicao->addLayout(opcoes);
    disposicao->addLayout(botoes);

    // Comes after the check boxes, the axes and the undo button exist, because X, Y, Deslocamento
    // and Atualiza read them.
    RedesenhaTudo();
    MostraMarcas();  // the empty plot's axes, until the first run sets their ranges
}

// Turns a round into its place on the axis. The axis itself stays linear and holds the logarithm:
// round 1000 lies at 3, and rounds below 1 are put at 0, the place of round 1. All points, ranges
// and pointer readings must go through X and Y, with RodadaEm and ErroEm as the way back.
double JanelaCurva::X(double rodada) const {
    return RodadasLogaritmicas->isChecked() ? std::log10(std::max(rodada, 1.0)) : rodada;
}

double JanelaCurva::Y(double erro) const {
    // A logarithmic axis has no 0: such an error is drawn far below the axis' foot.
    return Logaritmica->isChecked() ? std::log10(std::max(erro, std::numeric_limits<double>::min()))
                                    : erro;
}

double JanelaCurva::RodadaEm(double x) const {
    return RodadasLogaritmicas->isChecked() ? std::pow(10.0, x) : x;
}

double JanelaCurva::ErroEm(double y) const {
    return Logaritmica->isChecked() ? std::pow(10.0, y) : y;
}

// The rounds to add to a run's own to place it on the axis. With continuations drawn on, a run
// whose RodadaInicial is 500 has its round 20 at 520; otherwise each run starts at the left.
int64_t JanelaCurva::Deslocamento(std::size_t indice) const {
    return Continuas->isChecked()
               ? Historico.ObtemExecucoes()[indice]->Identidade.Descricao.RodadaInicial
               : 0;
}

// Draws everything anew after a change of scale or offset. The hidden flags are copied before
// Atualiza clears them, and only if the history's version is the one drawn, since otherwise an
// index could stand for another run. The zoom is dropped because its ranges were in the old
// scale's coordinates.
void JanelaCurva::RedesenhaTudo() {
    // The same runs on other axes: the runs hidden stay hidden.
    const std::vector<bool> ocultas =
        VersaoDesenhada == Historico.ObtemVersao() ? Ocultas : std::vector<bool>();
    VersaoDesenhada = -1;
    Aproximado = false;
    Atualiza();
    // Hiding goes through Oculta, so that the legend entry and the test curve follow. The list may
    // have grown in Atualiza, hence the smaller of the two sizes.
    for (std::size_t i = 0; i < std::min(ocultas.size(), Ocultas.size()); ++i)
        if (ocultas[i])
            Oculta(Grafico->legend()->markers(Series[static_cast<qsizetype>(i)]).value(0), true);
}

void JanelaCurva::Atualiza() {
    const Ergue ajustando(Ajustando);
    const auto& execucoes = Historico.ObtemExecucoes();
    const bool todas = VersaoDesenhada != Historico.ObtemVersao();
    if (todas) {
        // The runs were forgotten or came back, or an axis changed: every run anew.
        for (QLineSeries* serie : Series) Grafico->removeSeries(serie), delete serie;
        // removeSeries gives the series back to the caller, who must delete it. An entry is null
        // while its run has no test error.
        for (QLineSeries* serie : SeriesTeste)
            if (serie) Grafico->removeSeries(serie), delete serie;
        Series.clear();
        SeriesTeste.clear();
        Ocultas.clear();
        VersaoDesenhada = Historico.ObtemVersao();
    }
    const auto desenhadas = static_cast<std::size_t>(Series.size());
    // Series already drawn are kept; only runs past the end of the list get a new one. The three
    // entries are added before DesenhaExecucao, which may call SerieTeste and read them at this
    // index.
    for (std::size_t i = desenhadas; i < execucoes.size(); ++i) {
        auto* serie = new QLineSeries;
        Grafico->addSeries(serie);
        serie->attachAxis(EixoRodadas);
        serie->attachAxis(EixoErro);
        Series.push_back(serie);
        SeriesTeste.push_back(nullptr);
        Ocultas.push_back(false);
        for (QLegendMarker* marcador : Grafico->legend()->markers(serie)) {
            connect(marcador, &QLegendMarker::clicked, this,
                    [this, marcador] { MarcadorClick(marcador); });
            connect(marcador, &QLegendMarker::hovered, this, [this, i](bool sobre) {
                // The handler holds an index and not the run, so it checks that the history still
                // reaches that far before looking it up.
                if (!sobre || i >= Historico.ObtemExecucoes().size()) return QToolTip::hideText();
                QToolTip::showText(QCursor::pos(),
                                   QString::fromStdString(RotuloCompleto(
                                       Historico.ObtemExecucoes()[i]->Identidade, Separador)),
                                   Vista);
            });
        }
        DesenhaExecucao(i);
    }
    // The stop line depends on the last run alone, so it is made again only when the runs drawn
    // have changed, not at every update of a run under way.
    if (todas || desenhadas != execucoes.size()) {
        MostraRotulos();
        MostraParada();
    } else if (!execucoes.empty()) {
        DesenhaExecucao(execucoes.size() - 1);  // the run under way
        MostraRotulos();                        // its rounds or its interruption may show
    }
    Desfazer->setEnabled(Historico.PodeDesfazer());
    // Last, because it gives the stop line made by MostraParada its points and measures all runs,
    // the new ones included.
    AjustaEixos();
}

void JanelaCurva::MostraRotulos() {
    const std::vector<std::string> rotulos = RotulosCurtos(Historico.Identidades(), Separador);
    // Goes over the series and not the labels: SerieTeste can call this in the middle of Atualiza,
    // when the history already has runs whose series are yet to be made.
    for (qsizetype i = 0; i < Series.size(); ++i) {
        const QString nome = QString::fromStdString(rotulos[static_cast<std::size_t>(i)]);
        // Names and pens are set only when they differ, since this runs at each update of a run
        // under way and a change makes the chart work again.
        if (Series[i]->name() != nome) Series[i]->setName(nome);
        // Earlier runs stay behind the last, fainter.
        QColor cor = Cores[static_cast<std::size_t>(i) % std::size(Cores)];
        // Being last decides the look: 2 px and opaque for the last run, 1.5 px and an alpha of 90
        // out of 255 for the others. The colours repeat after six runs, so the seventh shares the
        // first one's.
        const bool ultima = i + 1 == Series.size();
        if (!ultima) cor.setAlpha(90);
        const QPen caneta(cor, ultima ? 2 : 1.5);
        if (Series[i]->pen() != caneta) Series[i]->setPen(caneta);
        if (QLineSeries* teste = SeriesTeste[static_cast<std::size_t>(i)]) {
            const QString nomeTeste = nome + QStringLiteral(" (teste)");
            if (teste->name() != nomeTeste) teste->setName(nomeTeste);
            // A shade darker and wider, so that it reads over a noisy run's own curve.
            QColor escura = cor.darker(150);
            // The test curve takes its run's alpha, so it fades together with it when a newer run
            // arrives.
            escura.setAlpha(cor.alpha());
            QPen tracejada(escura, 2.5, Qt::DashLine);
            if (teste->pen() != tracejada) teste->setPen(tracejada);
        }
    }
}

// Gives the run's test series, making it at the first call. DesenhaExecucao calls this only when
// there are test points, so a run without them gets no second legend entry.
QLineSeries* JanelaCurva::SerieTeste(std::size_t indice) {
    if (QLineSeries* serie = SeriesTeste[indice]) return serie;
    auto* serie = new QLineSeries;
    Grafico->addSeries(serie);
    serie->attachAxis(EixoRodadas);
    serie->attachAxis(EixoErro);
    // The run may have been hidden before its first test was measured; its test curve then starts
    // hidden too.
    serie->setVisible(!Ocultas[indice]);
    for (QLegendMarker* marcador : Grafico->legend()->markers(serie)) {
        connect(marcador, &QLegendMarker::clicked, this,
                [this, marcador] { MarcadorClick(marcador); });
        connect(marcador, &QLegendMarker::hovered, this, [this, indice](bool sobre) {
            if (!sobre || indice >= Historico.ObtemExecucoes().size()) return QToolTip::hideText();
            QToolTip::showText(QCursor::pos(),
                               DicaTeste(*Historico.ObtemExecucoes()[indice], Separador), Vista);
        });
    }
    // Stored before MostraRotulos, which finds the new series through this list to give it its
    // name and pen.
    SeriesTeste[indice] = serie;
    MostraRotulos();
    return serie;
}

void JanelaCurva::MostraParada() {
    if (Parada) Grafico->removeSeries(Parada), delete Parada;
    // Cleared before the early return, as other methods take a null Parada to mean that there is
    // no stop line.
    Parada = nullptr;
    const auto& execucoes = Historico.ObtemExecucoes();
    if (execucoes.empty() || execucoes.back()->TaxaErro <= 0) return;
    Parada = new QLineSeries;
    Parada->setName(
        QStringLiteral("Taxa de Erro: %1%")
            .arg(QString::fromStdString(FormataGeral(execucoes.back()->TaxaErro, Separador))));
    Parada->setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    // The series is added without points; AjustaEixos sets both ends once it knows how far the
    // rounds reach.
    Grafico->addSeries(Parada);
    Parada->attachAxis(EixoRodadas);
    Parada->attachAxis(EixoErro);
    for (QLegendMarker* marcador : Grafico->legend()->markers(Parada))
        connect(marcador, &QLegendMarker::clicked, this,
                [this, marcador] { MarcadorClick(marcador); });
}

std::vector<ResumoCurva::Ponto> JanelaCurva::PontosEmVista(std::size_t indice) const {
    const ExecucaoCurva& execucao = *Historico.ObtemExecucoes()[indice];
    const bool logaritmica = RodadasLogaritmicas->isChecked();
    // The whole curve on a linear axis comes from the summary the run already keeps. A zoom or a
    // logarithmic axis spreads the rounds differently, so the points are worked out again from the
    // exact values.
    if (!Aproximado && !logaritmica) return execucao.Resumo.Pontos();
    const std::vector<double>& valores = execucao.Curva.ObtemValores();
    const auto rodadas = static_cast<double>(valores.size());
    double primeira = 1, ultima = rodadas;
    if (Aproximado) {
        // One round beyond each edge, so that the line runs on out of the view.
        const auto deslocamento = static_cast<double>(Deslocamento(indice));
        // With an offset of 500 and a view from 520.4 to 560.2, the run's rounds 19 to 62 are
        // taken. A run of 100 rounds wholly left of the view gives 101 to 100, and one wholly to
        // the right gives 1 to 0: both are empty ranges. The upper bound of rodadas + 1 also keeps
        // the clamp valid for a run without rounds.
        primeira = std::clamp(std::floor(RodadaEm(EixoRodadas->min()) - deslocamento) - 1, 1.0,
                              rodadas + 1);
        ultima =
            std::clamp(std::ceil(RodadaEm(EixoRodadas->max()) - deslocamento) + 1, 0.0, rodadas);
    }
    // The limits were clamped as doubles first, because a place far out on a logarithmic axis can
    // give a round too large for the cast.
    return ResumoCurva::ResumeFaixa(valores, static_cast<int32_t>(primeira),
                                    static_cast<int32_t>(ultima), Colunas, logaritmica);
}

void JanelaCurva::DesenhaExecucao(std::size_t indice) {
    const std::vector<ResumoCurva::Ponto> pontos = PontosEmVista(indice);
    const auto deslocamento = static_cast<double>(Deslocamento(indice));
    QList<QPointF> lista;
    lista.reserve(static_cast<qsizetype>(pontos.size()));
    for (const ResumoCurva::Ponto& ponto : pontos)
        lista.append(QPointF(X(deslocamento + ponto.Rodada), Y(ponto.Erro)));
    // The points go in with one call, so the chart is notified once and not for each point.
    Series[static_cast<qsizetype>(indice)]->replace(lista);
    const std::vector<PontoTeste>& teste = Historico.ObtemExecucoes()[indice]->Curva.ObtemTeste();
    // Leaving here avoids making a test series for nothing, and the unsigned size() - 1 below
    // needs at least one point.
    if (teste.empty()) return;
    // Every measured round, or an even sample of them and the last when they are many.
    const std::size_t passo = std::max<std::size_t>(1, teste.size() / (4 * Colunas));
    QList<QPointF> medidos;
    for (std::size_t m = 0; m < teste.size(); m += passo)
        medidos.append(QPointF(X(deslocamento + teste[m].Rodada), Y(teste[m].Erro)));
    // Adds the last test when the steps missed it. With 11 tests and a step of 3, the loop takes
    // 0, 3, 6 and 9, and the one at 10 is added here; with 10 tests it ends on 9, the last, and
    // nothing is added twice.
    if ((teste.size() - 1) % passo != 0)
        medidos.append(QPointF(X(deslocamento + teste.back().Rodada), Y(teste.back().Erro)));
    SerieTeste(indice)->replace(medidos);
}

void JanelaCurva::AjustaEixos() {
    // Without runs the axes keep their ranges: the next run, often of the same network and
    // parameters, then finds them as it needs them, and laying out the axes' labels again is the
    // dearest part of drawing a short run.
    const auto& execucoes = Historico.ObtemExecucoes();
    if (execucoes.empty()) return;
    double rodadas = 1, maior = 0, menorPositivo = 0;
    // Keeps the smallest value above 0, with 0 itself standing for none found yet. Errors of 0 are
    // left out because they have no logarithm to set the axis' foot by.
    const auto incluiPositivo = [&menorPositivo](double valor) {
        if (valor > 0 && (menorPositivo == 0 || valor < menorPositivo)) menorPositivo = valor;
    };
    for (std::size_t i = 0; i < execucoes.size(); ++i) {
        const ExecucaoCurva& execucao = *execucoes[i];
        rodadas = std::max(rodadas, static_cast<double>(Deslocamento(i) + execucao.NumRodadas));
        maior = std::max(maior, execucao.Resumo.ObtemMaiorErro());
        incluiPositivo(execucao.Resumo.ObtemMenorPositivo());
        for (const PontoTeste& ponto : execucao.Curva.ObtemTeste()) {
            // An infinite or undefined error must not set the top of the axis, or no finite curve
            // could be seen.
            if (std::isfinite(ponto.Erro)) maior = std::max(maior, ponto.Erro);
            incluiPositivo(ponto.Erro);
        }
    }
    // Both scales begin at coordinate 0: round 0 on the linear one, and round 1 on the logarithmic
    // one, as its logarithm is 0.
    const double x0 = X(RodadasLogaritmicas->isChecked() ? 1 : 0), x1 = X(rodadas);
    if (Parada) {
        // TaxaErro is a percentage while the curves hold fractions: 5 is drawn at 0.05.
        const double taxa = execucoes.back()->TaxaErro / 100;
        maior = std::max(maior, taxa);
        incluiPositivo(taxa);
        Parada->replace({QPointF(x0, Y(taxa)), QPointF(x1, Y(taxa))});
    }
    // Placed after the stop line's update, so that the line still grows with the run while the
    // user is zoomed in.
    if (Aproximado) return;  // the user's zoom stays
    if (maior <= 0) maior = 1;
    if (menorPositivo <= 0) menorPositivo = maior / 10;
    double y0 = 0, y1 = maior * 1.05;
    // The logarithmic axis spans whole powers of ten. Errors from 0.003 to 0.4 give -3 to 0, that
    // is 0.001 to 1. When all errors are exactly 0.01 both ends would be -2, so the top is raised
    // to -1.
    if (Logaritmica->isChecked()) {
        y0 = std::floor(std::log10(menorPositivo));
        y1 = std::max(std::ceil(std::log10(maior)), y0 + 1);
    }
    const Ergue ajustando(Ajustando);
    // Compared before the ranges are set, so that the costly ticks are laid out again only when a
    // range moves or there are none yet.
    const bool mudou = EixoRodadas->min() != x0 || EixoRodadas->max() != std::max(x1, x0 + 1) ||
                       EixoErro->min() != y0 || EixoErro->max() != y1;
    // The axis is at least 1 wide: a single round on the logarithmic scale would otherwise run
    // from 0 to 0. There, runs of up to 10 rounds share the range 0 to 1.
    EixoRodadas->setRange(x0, std::max(x1, x0 + 1));
    EixoErro->setRange(y0, y1);
    if (mudou || EixoRodadas->count() == 0) MostraMarcas();
}

void JanelaCurva::MostraMarcas() {
    const Ergue ajustando(Ajustando);
    // The number of ticks follows the plot's size: 720 px of width allow 8 for the rounds and 400
    // px of height allow 10 for the error. The ticks are made for the axes' present ranges, so
    // those must be set beforehand.
    const QRectF area = Grafico->plotArea();
    // Before the first layout the plot has no size yet: as many ticks as a usual window shows.
    const int marcasRodadas =
        area.width() > 0 ? static_cast<int>(area.width() / PixelsPorMarcaRodadas) : 9;
    const int marcasErro =
        area.height() > 0 ? static_cast<int>(area.height() / PixelsPorMarcaErro) : 10;
    PoeMarcas(
        EixoRodadas,
        RodadasLogaritmicas->isChecked()
            ? MarcasLogaritmicas(EixoRodadas->min(), EixoRodadas->max(), marcasRodadas, Separador)
            : MarcasLineares(EixoRodadas->min(), EixoRodadas->max(), marcasRodadas, 1, Separador));
    PoeMarcas(EixoErro,
              Logaritmica->isChecked()
                  ? MarcasLogaritmicas(EixoErro->min(), EixoErro->max(), marcasErro, Separador)
                  : MarcasLineares(EixoErro->min(), EixoErro->max(), marcasErro, 0, Separador));
}

void JanelaCurva::FaixaMudou() {
    // With the flag down, zooming back out counts as a zoom as well; Aproximado stays set until
    // VerTudoClick or RedesenhaTudo clears it.
    if (Ajustando) return;
    // A zoom of the user's: the rounds in view drawn from their exact values.
    Aproximado = true;
    // Held over the redraw, so that a range set again on the way, as PoeMarcas does, is not taken
    // for another zoom.
    const Ergue ajustando(Ajustando);
    for (std::size_t i = 0; i < static_cast<std::size_t>(Series.size()); ++i) DesenhaExecucao(i);
    MostraMarcas();
}

// Zooms to a range of rounds and errors, each pair in ascending order. zoomIn wants pixels, so the
// values are turned into them: on an axis from 0 to 100 over 500 px starting at 40, round 20 lies
// at 140. The ranges then change with Ajustando down, and FaixaMudou redraws as after a drag.
void JanelaCurva::Aproxima(std::pair<double, double> rodadas, std::pair<double, double> erros) {
    const QRectF area = Grafico->plotArea();
    const auto ponto = [&](double rodada, double erro) {
        return QPointF(area.left() + (X(rodada) - EixoRodadas->min()) /
                                         (EixoRodadas->max() - EixoRodadas->min()) * area.width(),
                       area.bottom() - (Y(erro) - EixoErro->min()) /
                                           (EixoErro->max() - EixoErro->min()) * area.height());
    };
    // Pixels grow downwards, so the larger error makes the top left corner and the smaller one the
    // bottom right.
    Grafico->zoomIn(QRectF(ponto(rodadas.first, erros.second), ponto(rodadas.second, erros.first)));
}

QString JanelaCurva::LeituraEm(QPointF posicao) const {
    const QRectF area = Grafico->plotArea();
    const QPointF ponto = Grafico->mapFromScene(Vista->mapToScene(posicao.toPoint()));
    if (Historico.ObtemExecucoes().empty() || !area.contains(ponto) || area.width() <= 0 ||
        area.height() <= 0)
        return {};
    // The inverse of the mapping in Aproxima: pixels back to axis coordinates, which are
    // logarithms on a logarithmic scale.
    const double x = EixoRodadas->min() + (ponto.x() - area.left()) / area.width() *
                                              (EixoRodadas->max() - EixoRodadas->min());
    const double y = EixoErro->max() -
                     (ponto.y() - area.top()) / area.height() * (EixoErro->max() - EixoErro->min());
    const double rodada = RodadaEm(x);
    // The run whose curve passes nearest above or below the pointer at its round.
    const auto& execucoes = Historico.ObtemExecucoes();
    std::optional<std::size_t> perto;
    int64_t rodadaPerto = 0;
    double erroPerto = 0, distancia = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < execucoes.size(); ++i) {
        if (Ocultas[i]) continue;
        const std::vector<double>& valores = execucoes[i]->Curva.ObtemValores();
        // The pointer's round counted in this run's own rounds: at 520.3 with an offset of 500 it
        // is 20, whose error is at index 19. Runs that do not reach this round are skipped.
        const auto r = static_cast<int64_t>(std::llround(rodada)) - Deslocamento(i);
        if (r < 1 || r > static_cast<int64_t>(valores.size())) continue;
        const double erro = valores[static_cast<std::size_t>(r) - 1];
        // Distances are taken in axis coordinates, so the nearest curve is the one that looks
        // nearest on either scale. On a tie the earlier run stays.
        if (std::fabs(Y(erro) - y) < distancia) {
            distancia = std::fabs(Y(erro) - y);
            perto = i;
            rodadaPerto = r;
            erroPerto = erro;
        }
    }
    // No visible run has a value at this round, so the text gives the pointer's own place.
    if (!perto)
        return QString::fromStdString("Rodada " + FormataInteiro(std::llround(rodada)) +
                                      " · erro " + TextoLeitura(ErroEm(y), Separador));
    return QString::fromStdString(
               "Rodada " + FormataInteiro(rodadaPerto) + " · erro médio " +
               TextoLeitura(erroPerto, Separador) +
               LeituraTeste(execucoes[*perto]->Curva.ObtemTeste(), rodadaPerto, Separador) +
               " · ") +
           Series[static_cast<qsizetype>(*perto)]->name();
}

void JanelaCurva::MarcadorClick(QLegendMarker* marcador) {
    Oculta(marcador, marcador->series()->isVisible());
}

// Hides or shows a series and dims its legend text to match. The marker is made visible after the
// series, since hiding a series takes its legend entry away too.
void JanelaCurva::Oculta(QLegendMarker* marcador, bool ocultar) {
    QAbstractSeries* serie = marcador->series();
    serie->setVisible(!ocultar);
    marcador->setVisible(true);  // the entry stays, to show the run again
    // The index is -1 for a test curve or the stop line, so these change alone and leave Ocultas
    // as it is. It also ends the call below for the run's test curve after one level.
    const qsizetype indice = Series.indexOf(static_cast<QLineSeries*>(serie));
    if (indice >= 0) {
        // The run's test error goes and comes back with it.
        Ocultas[static_cast<std::size_t>(indice)] = ocultar;
        if (QLineSeries* teste = SeriesTeste[static_cast<std::size_t>(indice)])
            if (QLegendMarker* seu = Grafico->legend()->markers(teste).value(0))
                Oculta(seu, ocultar);
    }
    QColor texto = marcador->labelBrush().color();
    texto.setAlpha(ocultar ? 80 : 255);
    marcador->setLabelBrush(texto);
}

void JanelaCurva::VerTudoClick() {
    // Cleared first, because PontosEmVista and AjustaEixos both read it: the curves go back to the
    // whole run and the axes may be fitted again.
    Aproximado = false;
    {
        const Ergue ajustando(Ajustando);
        for (std::size_t i = 0; i < static_cast<std::size_t>(Series.size()); ++i)
            DesenhaExecucao(i);
    }
    AjustaEixos();
    // AjustaEixos skips the ticks when no range changes or there are no runs; laying them out here
    // fits their number to the plot's present size in those cases too.
    MostraMarcas();
}

void JanelaCurva::LimparClick() {
    Historico.Apaga();
    // Atualiza drops the old curves because the history's version then differs from the one drawn;
    // it also updates the undo button.
    Atualiza();
}

void JanelaCurva::DesfazerClick() {
    Historico.DesfazApagar();
    Atualiza();
}

void JanelaCurva::Mostra() {
    // Needed before showing, because CurvasMudaram does nothing while the window is hidden and
    // runs may have come in since.
    Atualiza();
    MostraAoLado();
}

void JanelaCurva::CurvasMudaram() {
    if (isVisible()) Atualiza();
}

QString JanelaCurva::EscolheArquivo(const QString& filtro, const QString& extensao) {
    return EscolheArquivoParaGravar(Dialogo, parentWidget(), filtro, extensao,
                                    SessaoAtual.RedeCorrente().ObtemIdentificacao());
}

void JanelaCurva::ExportarCsvClick() {
    Executa([this] {
        const QString nome =
            EscolheArquivo(QStringLiteral("Tabela CSV (*.csv)"), QStringLiteral(".csv"));
        // An empty name means that no file was chosen, and nothing is written.
        if (!nome.isEmpty()) GravaCsv(nome);
    });
}

void JanelaCurva::ExportarPngClick() {
    Executa([this] {
        const QString nome =
            EscolheArquivo(QStringLiteral("Imagem PNG (*.png)"), QStringLiteral(".png"));
        if (!nome.isEmpty()) GravaPng(nome);
    });
}

NecessidadeJanela JanelaCurva::Necessidade() {
    // Lower or narrower than this, a plot shows two ticks of each axis and runs too close together
    // to tell apart: it is then better opened over the other windows than squeezed beside them.
    NecessidadeJanela necessidade = JanelaDaRede::Necessidade();
    // expandedTo takes the larger value of each dimension: a base minimum of 300 by 300 becomes
    // 400 by 300.
    necessidade.Minimo = necessidade.Minimo.expandedTo(QSize(400, 240));
    return necessidade;
}

// Writes from the history and not from the plot, so zoom, scales and hidden runs make no
// difference to the table.
void JanelaCurva::GravaCsv(const QString& nome) const {
    TabelaCsv tabela(nome.toStdString(), Separador);
    Historico.EscreveCsv(tabela);
    tabela.Salva();
}

void JanelaCurva::GravaPng(const QString& nome) {
    // The plot without its legend of short labels, and below it a legend of whole ones.
    Grafico->legend()->hide();
    // Without this the layout would wait for the event loop, and the picture would still have the
    // legend's space empty. The same call after show puts the window's plot back.
    Grafico->layout()->activate();
    const QPixmap grafico = Vista->grab();
    Grafico->legend()->show();
    Grafico->layout()->activate();
    QList<std::pair<QPen, QString>> linhas;
    const auto& execucoes = Historico.ObtemExecucoes();
    for (std::size_t i = 0; i < execucoes.size(); ++i)
        if (!Ocultas[i]) {
            const QString rotulo =
                QString::fromStdString(RotuloCompleto(execucoes[i]->Identidade, Separador));
            // The series' own pen is used, so the legend line has the colour, fading and dashes
            // seen in the plot. Hidden runs and hidden test curves get no line.
            linhas.append({Series[static_cast<qsizetype>(i)]->pen(), rotulo});
            if (const QLineSeries* teste = SeriesTeste[i]; teste && teste->isVisible())
                linhas.append({teste->pen(), rotulo + QStringLiteral(" (erro de teste)")});
        }
    if (Parada && Parada->isVisible()) linhas.append({Parada->pen(), Parada->name()});
    const QFontMetrics medidas(font());
    const int altura = medidas.height() + 4, margem = 8;
    // Each legend line adds its height, with one margin above and one below: three lines of 20 px
    // and margins of 8 make the image 76 px higher than the plot.
    QImage imagem(grafico.width(),
                  grafico.height() + static_cast<int>(linhas.size()) * altura + 2 * margem,
                  QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the legend's strip is not covered by the plot's
    // picture.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.drawPixmap(0, 0, grafico);
    pintor.setFont(font());
    int y = grafico.height() + margem;
    for (const auto& [caneta, texto] : linhas) {
        QPen traco = caneta;
        // At least 2 px wide, so that thin pens such as the stop line's 1 px remain easy to tell
        // in the legend.
        traco.setWidthF(std::max(2.0, caneta.widthF()));
        pintor.setPen(traco);
        pintor.drawLine(3 * margem, y + altura / 2, 6 * margem, y + altura / 2);
        pintor.setPen(Qt::black);
        // The sample line runs from 24 to 48 px, the text starts at 56, and the width leaves one
        // margin of 8 px free at the right.
        pintor.drawText(QRect(7 * margem, y, imagem.width() - 8 * margem, altura),
                        Qt::AlignVCenter | Qt::AlignLeft, texto);
        y += altura;
    }
    // The painter must let go of the image before it is passed on to be saved.
    pintor.end();
    // The base class is named because this class's own GravaPng hides the one that takes an image.
    JanelaDaRede::GravaPng(imagem, nome);
}
