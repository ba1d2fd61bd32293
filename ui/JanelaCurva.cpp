#include "ui/JanelaCurva.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "learning/HistoricoCurvas.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/TextoNumero.h"
#include "ui/Dialogos.h"
#include "ui/TituloAplicacao.h"

namespace {

// Colours that stay apart on white, in the order the runs get them.
const QColor Cores[] = {QColor(0, 90, 181),   QColor(220, 50, 32), QColor(0, 140, 70),
                        QColor(150, 60, 170), QColor(230, 130, 0), QColor(0, 150, 160)};

// The chart's numbers with the window's decimal separator.
QLocale LocalDoSeparador(char separador) {
    return separador == ',' ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::c();
}

}  // namespace

JanelaCurva::JanelaCurva(const ArgumentosJanela& argumentos)
    : JanelaDaRede(argumentos, {"JanelaCurva", TituloAplicacao + QStringLiteral(" - Curva de Erro"),
                                ContextoCurva, FeicaoJanela::Aspecto::Grafico}),
      Historico(argumentos.SessaoAtual.ObtemCurvas()) {
    resize(980, 600);

    Grafico = new QChart;
    Grafico->setLocalizeNumbers(true);
    Grafico->setLocale(LocalDoSeparador(Separador));
    Grafico->legend()->setAlignment(Qt::AlignBottom);
    Grafico->legend()->setShowToolTips(true);  // a label cut short shows whole on hover
    Grafico->setAnimationOptions(QChart::NoAnimation);
    // Redrawn every IntervaloPintura while a run goes on: a plain background paints fastest.
    Grafico->setDropShadowEnabled(false);
    Grafico->setBackgroundRoundness(0);
    EixoRodadas = new QValueAxis;
    EixoRodadas->setTitleText(QStringLiteral("Rodada"));
    EixoRodadas->setLabelFormat(QStringLiteral("%.0f"));
    Grafico->addAxis(EixoRodadas, Qt::AlignBottom);
    Vista = new QChartView(Grafico, this);
    Vista->setObjectName(QStringLiteral("GraficoCurva"));
    Vista->setRenderHint(QPainter::Antialiasing, false);

    Logaritmica = new QCheckBox(QStringLiteral("Escala &logarítmica"), this);
    Logaritmica->setObjectName(QStringLiteral("EscalaLogaritmica"));
    connect(Logaritmica, &QCheckBox::toggled, this, [this] { EscalaClick(); });
    auto* limpar = new QPushButton(QStringLiteral("Lim&par"), this);
    limpar->setObjectName(QStringLiteral("BtnLimparCurva"));
    connect(limpar, &QPushButton::clicked, this, [this] { LimparClick(); });
    auto* exportar = new QPushButton(QStringLiteral("&Exportar"), this);
    exportar->setObjectName(QStringLiteral("BtnExportarCurva"));
    auto* menu = new QMenu(exportar);
    QAction* csv = menu->addAction(QStringLiteral("Tabela CSV..."));
    csv->setObjectName(QStringLiteral("MnuExportarCsv"));
    connect(csv, &QAction::triggered, this, [this] { ExportarCsvClick(); });
    QAction* png = menu->addAction(QStringLiteral("Imagem PNG..."));
    png->setObjectName(QStringLiteral("MnuExportarPng"));
    connect(png, &QAction::triggered, this, [this] { ExportarPngClick(); });
    exportar->setMenu(menu);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Logaritmica);
    botoes->addStretch();
    botoes->addWidget(limpar);
    botoes->addWidget(exportar);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(Vista);
    disposicao->addLayout(botoes);

    EixoErro = nullptr;
    TrocaEixoErro();
    Atualiza();
}

void JanelaCurva::TrocaEixoErro() {
    QAbstractAxis* novo;
    if (Logaritmica->isChecked()) {
        auto* log = new QLogValueAxis;
        log->setBase(10);
        log->setLabelFormat(QStringLiteral("%.0e"));
        log->setMinorTickCount(-1);
        novo = log;
    } else {
        auto* linear = new QValueAxis;
        linear->setLabelFormat(QStringLiteral("%.3f"));
        novo = linear;
    }
    novo->setTitleText(QStringLiteral("Erro médio"));
    if (EixoErro) {
        Grafico->removeAxis(EixoErro);
        delete EixoErro;
    }
    EixoErro = novo;
    Grafico->addAxis(EixoErro, Qt::AlignLeft);
    for (QLineSeries* serie : Series) serie->attachAxis(EixoErro);
    if (Parada) Parada->attachAxis(EixoErro);
    // Every point again: a logarithmic axis cannot show the errors that are 0.
    VersaoDesenhada = -1;
    Atualiza();
}

void JanelaCurva::Atualiza() {
    const auto& execucoes = Historico.ObtemExecucoes();
    const bool todas = VersaoDesenhada != Historico.ObtemVersao();
    if (todas) {
        // The runs were forgotten, or the error axis changed: every run anew.
        for (QLineSeries* serie : Series) Grafico->removeSeries(serie), delete serie;
        Series.clear();
        VersaoDesenhada = Historico.ObtemVersao();
    }
    const auto desenhadas = static_cast<std::size_t>(Series.size());
    for (std::size_t i = desenhadas; i < execucoes.size(); ++i) {
        auto* serie = new QLineSeries;
        serie->setName(QString::fromStdString(execucoes[i]->Rotulo));
        Grafico->addSeries(serie);
        serie->attachAxis(EixoRodadas);
        serie->attachAxis(EixoErro);
        Series.push_back(serie);
        DesenhaExecucao(i);
    }
    if (todas || desenhadas != execucoes.size()) {
        // Earlier runs stay behind the last, fainter.
        for (std::size_t i = 0; i < execucoes.size(); ++i) {
            QColor cor = Cores[i % std::size(Cores)];
            const bool ultima = i + 1 == execucoes.size();
            if (!ultima) cor.setAlpha(90);
            Series[static_cast<qsizetype>(i)]->setPen(QPen(cor, ultima ? 2 : 1.5));
        }
        MostraParada();
    } else if (!execucoes.empty()) {
        DesenhaExecucao(execucoes.size() - 1);  // the run under way
    }
    AjustaEixos();
}

void JanelaCurva::MostraParada() {
    if (Parada) Grafico->removeSeries(Parada), delete Parada;
    Parada = nullptr;
    const auto& execucoes = Historico.ObtemExecucoes();
    if (execucoes.empty() || execucoes.back()->TaxaErro <= 0) return;
    Parada = new QLineSeries;
    Parada->setName(
        QStringLiteral("Taxa de Erro: %1%")
            .arg(QString::fromStdString(FormataGeral(execucoes.back()->TaxaErro, Separador))));
    Parada->setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    Grafico->addSeries(Parada);
    Parada->attachAxis(EixoRodadas);
    Parada->attachAxis(EixoErro);
}

void JanelaCurva::DesenhaExecucao(std::size_t indice) {
    const std::vector<ResumoCurva::Ponto> pontos =
        Historico.ObtemExecucoes()[indice]->Resumo.Pontos();
    const bool log = Logaritmica->isChecked();
    QList<QPointF> lista;
    lista.reserve(static_cast<qsizetype>(pontos.size()));
    for (const ResumoCurva::Ponto& ponto : pontos) {
        // A logarithmic axis has no 0: such an error is drawn at the axis' foot.
        const double erro =
            log && ponto.Erro <= 0 ? std::numeric_limits<double>::min() : ponto.Erro;
        lista.append(QPointF(ponto.Rodada, erro));
    }
    Series[static_cast<qsizetype>(indice)]->replace(lista);
}

void JanelaCurva::AjustaEixos() {
    // Without runs the axes keep their ranges: the next run, often of the same network and
    // parameters, then finds them as it needs them, and laying out the axes' labels again is the
    // dearest part of drawing a short run.
    if (Historico.ObtemExecucoes().empty()) return;
    int32_t rodadas = 1;
    double maior = 0, menorPositivo = 0;
    const auto incluiPositivo = [&menorPositivo](double valor) {
        if (valor > 0 && (menorPositivo == 0 || valor < menorPositivo)) menorPositivo = valor;
    };
    const auto& execucoes = Historico.ObtemExecucoes();
    for (const auto& execucao : execucoes) {
        rodadas = std::max(rodadas, execucao->NumRodadas);
        maior = std::max(maior, execucao->Resumo.ObtemMaiorErro());
        incluiPositivo(execucao->Resumo.ObtemMenorPositivo());
    }
    if (Parada) {
        const double taxa = execucoes.back()->TaxaErro / 100;
        maior = std::max(maior, taxa);
        incluiPositivo(taxa);
        Parada->replace({QPointF(0, taxa), QPointF(rodadas, taxa)});
    }
    if (maior <= 0) maior = 1;
    if (menorPositivo <= 0) menorPositivo = maior / 10;
    EixoRodadas->setRange(0, rodadas);
    if (Logaritmica->isChecked())
        EixoErro->setRange(std::pow(10.0, std::floor(std::log10(menorPositivo))),
                           std::pow(10.0, std::ceil(std::log10(maior))));
    else
        EixoErro->setRange(0, maior * 1.05);
}

void JanelaCurva::EscalaClick() { TrocaEixoErro(); }

void JanelaCurva::LimparClick() {
    Historico.Limpa();
    Atualiza();
}

void JanelaCurva::Mostra() {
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
        if (!nome.isEmpty()) GravaCsv(nome);
    });
}

void JanelaCurva::ExportarPngClick() {
    Executa([this] {
        const QString nome =
            EscolheArquivo(QStringLiteral("Imagem PNG (*.png)"), QStringLiteral(".png"));
        if (!nome.isEmpty()) GravaPng(*Vista, nome);
    });
}

void JanelaCurva::GravaCsv(const QString& nome) const {
    ArquivoSaida saida(nome.toStdString());
    Historico.EscreveCsv(saida, Separador);
    saida.Salva();
}

