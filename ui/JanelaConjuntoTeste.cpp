/*
 * Lists the session's test drawings, counts them per digit and reads the whole set with the
 * current network on a background thread. Changes to the set go through the session and then
 * Atualiza, which refills the list and starts a new reading; RedeMudou does the like for the
 * network, but puts the start off to the event loop. Atual marks the one reading whose reports may
 * be shown: Abandona asks it to stop and forgets it, so whatever arrives late from it is ignored.
 * Leitura holds the last finished result, and MostraContagem fills the digit table with or without
 * it.
 */
#include "ui/JanelaConjuntoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "arquivos/ArquivoTeste.h"
#include "comandos/RegrasComandos.h"
#include "comandos/Variantes.h"
#include "learning/LeituraExata.h"
#include "plataforma/TextoNumero.h"
#include "ui/CelulaGrade.h"
#include "ui/Preferencias.h"

namespace {

QString Texto(const std::string& texto) { return QString::fromStdString(texto); }
QString Digito(int32_t d) { return Texto(FormataHexa(d, 1)); }
QString DeTotal(int64_t parte, int64_t todo) {
    return Texto(FormataInteiro(parte) + " de " + FormataInteiro(todo));
}

// Writes `texto` into the cell, keeping its item: an unchanged cell is left alone, as every write
// makes the table measure its columns again, and the table is written after every change of the
// network.
void PoeTexto(QTableWidget* tabela, int linha, int coluna, const QString& texto) {
    QTableWidgetItem* item = tabela->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem(texto);
        item->setTextAlignment(Qt::AlignCenter);
        tabela->setItem(linha, coluna, item);
    } else if (item->text() != texto) {
        item->setText(texto);
    }
}

const QString FiltroTeste = QStringLiteral("Conjunto de Teste (*.Teste)");
const QString ExtensaoTeste = QStringLiteral(".Teste");

}  // namespace

// The swap has to stand between the two reset calls, which make the views drop their rows and
// selection. Sharing the pointer keeps the set alive for data() even after the session takes
// another.
void ModeloDesenhos::MostraConjunto(std::shared_ptr<const ConjuntoTeste> conjunto) {
    beginResetModel();
    Conjunto = std::move(conjunto);
    endResetModel();
}

int ModeloDesenhos::rowCount(const QModelIndex& pai) const {
    return pai.isValid() || !Conjunto ? 0 : static_cast<int>(Conjunto->ObtemDesenhos().size());
}

int ModeloDesenhos::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : 3; }

QVariant ModeloDesenhos::data(const QModelIndex& indice, int papel) const {
    if (!Conjunto || !indice.isValid()) return {};
    // The row is the drawing's index in the set, which BtnRemoverClick also relies on; views ask
    // only for rows below rowCount.
    const DesenhoTeste& desenho = Conjunto->ObtemDesenhos()[static_cast<std::size_t>(indice.row())];
    switch (indice.column()) {
        case 0:
            if (papel == Qt::DisplayRole) return Texto(FormataInteiro(indice.row() + 1));
            break;
        case 1:
            if (papel == Qt::DisplayRole) return Digito(desenho.Digito);
            break;
        default:
            if (papel == Qt::DecorationRole) return Miniatura(desenho.Entrada, 4);
            if (papel == Qt::AccessibleTextRole) {
                // The grid read out row by row, # marked and . blank.
                QString linhas;
                // A space follows cells 3, 7, 11 and 15 but not 19, which gives five groups of
                // four such as ".##. #..# #..# #..# .##.".
                for (int i = 0; i < NosEntrada; ++i)
                    linhas += QLatin1Char(desenho.Entrada[i] > 0 ? '#' : '.') +
                              (i % 4 == 3 && i + 1 < NosEntrada ? QStringLiteral(" ") : QString());
                return linhas;
            }
    }
    if (papel == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant ModeloDesenhos::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) return {};
    static const char* const Titulos[] = {"Nº", "Dígito", "Desenho"};
    return QString::fromUtf8(Titulos[secao]);
}

QPixmap ModeloDesenhos::Miniatura(const TEntrada& entrada, int lado) {
    // The extra pixel closes the frame: at side 4 the image is 17 x 21, and the grey left between
    // the 3-pixel squares forms the grid lines.
    QPixmap imagem(4 * lado + 1, 5 * lado + 1);
    imagem.fill(QColor(160, 160, 160));
    QPainter pintor(&imagem);
    // Cell 6 is column 2, row 1: at side 4 its square starts at (9, 5).
    for (int i = 0; i < NosEntrada; ++i)
        pintor.fillRect(i % 4 * lado + 1, i / 4 * lado + 1, lado - 1, lado - 1,
                        entrada[i] > 0 ? CorPadrao : CorRealceBotao);
    return imagem;
}

JanelaConjuntoTeste::JanelaConjuntoTeste(const ArgumentosJanela& argumentos)
    : JanelaDaRede(argumentos, {"FormConjuntoTeste", QStringLiteral("Conjunto de Teste"),
                                ContextoConjuntoTeste}),
      SessaoDoConjunto(argumentos.SessaoAtual) {
    resize(720, 560);
    const auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    LblConjunto = new QLabel(this);
    LblConjunto->setObjectName(QStringLiteral("LblConjunto"));
    LblConjunto->setTextFormat(Qt::PlainText);  // it names the user's set
    auto* carregar = botao("BtnCarregarTeste", QStringLiteral("&Carregar..."));
    BtnSalvar = botao("BtnSalvarTeste", QStringLiteral("&Salvar..."));
    auto* gerar = botao("BtnGerarVariantes", QStringLiteral("&Gerar Variantes..."));
    CBDigito = new QComboBox(this);
    CBDigito->setObjectName(QStringLiteral("CBDigitoTeste"));
    CBDigito->setAccessibleName(QStringLiteral("Dígito do desenho acrescentado"));
    // The items run from 0 up, so an item's index is its digit; BtnAcrescentarClick reads it that
    // way.
    for (int32_t d = 0; d < 1 << NosSaida; ++d) CBDigito->addItem(Digito(d));
    auto* acrescentar = botao("BtnAcrescentarEntrada", QStringLiteral("&Acrescentar a Entrada"));
    acrescentar->setToolTip(
        QStringLiteral("Acrescenta o desenho da grade \"Entrada à Classificar\" como o dígito "
                       "escolhido."));
    BtnRemover = botao("BtnRemoverDesenhos", QStringLiteral("&Remover"));
    auto* fechar = CriaBotaoFechar("BtnFecharConjuntoTeste");

    Desenhos = new ModeloDesenhos(this);
    TabelaDesenhos = new QTableView(this);
    TabelaDesenhos->setObjectName(QStringLiteral("TabelaDesenhos"));
    TabelaDesenhos->setAccessibleName(QStringLiteral("Desenhos do conjunto"));
    TabelaDesenhos->setModel(Desenhos);
    TabelaDesenhos->setSelectionBehavior(QAbstractItemView::SelectRows);
    TabelaDesenhos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TabelaDesenhos->verticalHeader()->hide();
    TabelaDesenhos->verticalHeader()->setDefaultSectionSize(22);
    // The same side as in data(), so the 17 x 21 drawings are shown at full size; they fit the
    // rows of 22.
    TabelaDesenhos->setIconSize(ModeloDesenhos::Miniatura({}, 4).size());
    TabelaDesenhos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TabelaDesenhos->setMinimumWidth(220);

    TabelaDigitos = new QTableWidget((1 << NosSaida) + 1, 4, this);
    TabelaDigitos->setObjectName(QStringLiteral("TabelaDigitos"));
    TabelaDigitos->setAccessibleName(QStringLiteral("Desenhos e leituras de cada dígito"));
    TabelaDigitos->setHorizontalHeaderLabels({QStringLiteral("Dígito"), QStringLiteral("Desenhos"),
                                              QStringLiteral("Lidos certo"),
                                              QStringLiteral("Acerto")});
    TabelaDigitos->verticalHeader()->hide();
    TabelaDigitos->verticalHeader()->setDefaultSectionSize(18);
    TabelaDigitos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TabelaDigitos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabelaDigitos->setMinimumWidth(330);
    // Room for the digits and the totals at 18 each, with the header counted as one more row.
    TabelaDigitos->setMinimumHeight(((1 << NosSaida) + 2) * 18 + 8);

    LblLeitura = new QLabel(this);
    LblLeitura->setObjectName(QStringLiteral("LblLeitura"));
    LblLeitura->setWordWrap(true);
    LblLeitura->setTextFormat(Qt::PlainText);
    BarraLeitura = new QProgressBar(this);
    BarraLeitura->setObjectName(QStringLiteral("BarraLeitura"));
    BarraLeitura->setTextVisible(false);
    BarraLeitura->setRange(0, 1000);
    BtnCancelar = botao("BtnCancelarLeitura", QStringLiteral("Ca&ncelar"));
    BtnCancelar->setEnabled(false);

    PararPeloTeste =
        new QCheckBox(QStringLiteral("&Parar quando o erro de teste não melhora por"), this);
    PararPeloTeste->setObjectName(QStringLiteral("PararPeloTeste"));
    PararPeloTeste->setToolTip(
        QStringLiteral("Nos próximos treinos, a rede fica com os pesos da rodada de menor erro "
                       "de teste."));
    Paciencia = new QSpinBox(this);
    Paciencia->setObjectName(QStringLiteral("PacienciaTeste"));
    Paciencia->setAccessibleName(QStringLiteral("Rodadas sem melhora"));
    Paciencia->setRange(1, 1000000);
    // The value and the tick are set from the session before the signals are connected, so opening
    // the window does not write to it. 50 is only what the box shows while no patience is set.
    Paciencia->setValue(SessaoDoConjunto.ObtemPaciencia().value_or(50));
    PararPeloTeste->setChecked(SessaoDoConjunto.ObtemPaciencia().has_value());
    Paciencia->setEnabled(PararPeloTeste->isChecked());

    auto* arquivo = new QHBoxLayout;
    for (QPushButton* b : {carregar, BtnSalvar, gerar}) arquivo->addWidget(b);
    arquivo->addStretch();
    arquivo->addWidget(fechar);
    auto* edicao = new QHBoxLayout;
    edicao->addWidget(new QLabel(QStringLiteral("Dígito:"), this));
    edicao->addWidget(CBDigito);
    edicao->addWidget(acrescentar);
    edicao->addWidget(BtnRemover);
    edicao->addStretch();
    auto* leitura = new QHBoxLayout;
    leitura->addWidget(BarraLeitura, 1);
    leitura->addWidget(BtnCancelar);
    auto* direita = new QVBoxLayout;
    direita->addWidget(TabelaDigitos, 1);
    direita->addWidget(LblLeitura);
    direita->addLayout(leitura);
    auto* centro = new QHBoxLayout;
    centro->addWidget(TabelaDesenhos, 1);
    centro->addLayout(direita);
    auto* parada = new QHBoxLayout;
    parada->addWidget(PararPeloTeste);
    parada->addWidget(Paciencia);
    parada->addWidget(new QLabel(QStringLiteral("rodadas"), this));
    parada->addStretch();
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(LblConjunto);
    disposicao->addLayout(arquivo);
    disposicao->addLayout(edicao);
    disposicao->addLayout(centro, 1);
    disposicao->addLayout(parada);

    Liga(carregar, &JanelaConjuntoTeste::BtnCarregarClick);
    Liga(BtnSalvar, &JanelaConjuntoTeste::BtnSalvarClick);
    Liga(gerar, &JanelaConjuntoTeste::BtnGerarClick);
    Liga(acrescentar, &JanelaConjuntoTeste::BtnAcrescentarClick);
    Liga(BtnRemover, &JanelaConjuntoTeste::BtnRemoverClick);
    Liga(BtnCancelar, &JanelaConjuntoTeste::BtnCancelarClick);
    // toggled and valueChanged: the session follows every change, also one made by the program.
    connect(PararPeloTeste, &QCheckBox::toggled, this,
            [this] { Executa([this] { PacienciaMudou(); }); });
    connect(Paciencia, &QSpinBox::valueChanged, this,
            [this] { Executa([this] { PacienciaMudou(); }); });
    // Last, once every widget it writes exists. The window is not visible yet, so no reading
    // starts until Mostra.
    Atualiza();
}

JanelaConjuntoTeste::~JanelaConjuntoTeste() {
    // The thread's functions use this window, so it has to be waited for; asking it to stop first
    // keeps the wait short.
    Abandona();
    EsperaFios();
}

void JanelaConjuntoTeste::Mostra() {
    MostraAoLado();
    // After showing, as Atualiza starts a reading only in a visible window.
    Atualiza();
}

void JanelaConjuntoTeste::RedeMudou() {
    // The running reading and the last result belong to the network as it was, so both go and only
    // the counts stay.
    Abandona();
    Leitura.reset();
    MostraContagem();
    // A hidden window needs no reading, as Mostra starts one; a start already pending will see the
    // latest network.
    if (!isVisible() || MudancaPendente) return;
    // Once the handler that changed the network has ended: a file load changes it many times.
    MudancaPendente = true;
    // The zero timer fires once control is back in the event loop, so ten changes in one handler
    // give one reading. With `this` as context it is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        MudancaPendente = false;
        if (isVisible()) Executa([this] { IniciaLeitura(); });
    });
}

void JanelaConjuntoTeste::Atualiza() {
    const std::shared_ptr<const ConjuntoTeste> conjunto =
        SessaoDoConjunto.CompartilhaConjuntoTeste();
    Desenhos->MostraConjunto(conjunto);
    BtnSalvar->setEnabled(conjunto != nullptr);
    BtnRemover->setEnabled(conjunto && !conjunto->ObtemDesenhos().empty());
    LblConjunto->setText(
        conjunto
            ? QStringLiteral("Conjunto \"%1\": %2 desenhos.")
                  .arg(
                      Texto(conjunto->ObtemIdentificacao()),
                      Texto(FormataInteiro(static_cast<int64_t>(conjunto->ObtemDesenhos().size()))))
            : QStringLiteral("Nenhum conjunto de teste: carregue um, gere variantes dos "
                             "padrões ou acrescente desenhos."));
    Abandona();
    // The old result counted drawings of the set as it was; cleared before MostraContagem, it
    // cannot be paired with the new counts.
    Leitura.reset();
    MostraContagem();
    if (isVisible()) IniciaLeitura();
}

void JanelaConjuntoTeste::IniciaLeitura() {
    Abandona();
    const Rede* rede = SessaoDoConjunto.ObtemRede();
    // Past this test the network and the set are used without another check. The refusal goes to
    // the label and not to a box, as readings start without the user asking.
    if (const auto recusa = RecusaTestarConjunto(rede, SessaoDoConjunto.ObtemConjuntoTeste())) {
        LblLeitura->setText(Texto(*recusa) + QStringLiteral(": nada a ler."));
        return;
    }
    // The run carries all the thread works with, gathered here on the window's side: the shared
    // set stays alive if the session changes to another, and the weights are taken before the
    // thread starts.
    auto execucao = std::make_shared<Execucao>();
    execucao->Conjunto = SessaoDoConjunto.CompartilhaConjuntoTeste();
    execucao->Pesos = rede->MontaPesos();
    LblLeitura->setText(
        QStringLiteral("Lendo com a rede \"%1\"...").arg(Texto(rede->ObtemIdentificacao())));
    BarraLeitura->setValue(0);
    BtnCancelar->setEnabled(true);
    // Set before the thread starts, so its first progress report is already recognised as current.
    Atual = execucao;
    ComecaFio(
        [this, execucao] {
            // Nothing may be thrown out of the thread, so the exception is kept for TerminaLeitura
            // to throw again.
            try {
                const auto avanco = [this, execucao](int64_t feitas, int64_t total) {
                    // This runs on the reading thread, where widgets must not be touched; the
                    // queued call does the update in the window's thread.
                    QMetaObject::invokeMethod(
                        this,
                        [this, execucao, feitas, total] {
                            // Reports queued before a reading was dropped still arrive, and are
                            // ignored. 250 of 800 drawings give 312 of 1000; a total of 0 would
                            // divide by zero.
                            if (execucao == Atual)
                                BarraLeitura->setValue(
                                    total == 0 ? 0 : static_cast<int>(1000 * feitas / total));
                        },
                        Qt::QueuedConnection);
                };
                execucao->Resultado =
                    TestaConjunto(LeituraExata(execucao->Pesos),
                                  execucao->Conjunto->ObtemDesenhos(), avanco, &execucao->Pedido);
            } catch (...) {
                execucao->Erro = std::current_exception();
            }
        },
        [this, execucao] { TerminaLeitura(execucao); });
}

void JanelaConjuntoTeste::TerminaLeitura(const std::shared_ptr<Execucao>& execucao) {
    if (execucao != Atual) return;  // cancelled or outdated: nothing of it is shown
    // Settled before the rethrow below, so a failed reading also leaves the window ready for the
    // next.
    Atual.reset();
    BtnCancelar->setEnabled(false);
    if (execucao->Erro) {
        LblLeitura->setText(QStringLiteral("A leitura terminou por um erro."));
        std::rethrow_exception(execucao->Erro);
    }
    if (!execucao->Resultado) {
        LblLeitura->setText(QStringLiteral("Leitura cancelada: nada foi mostrado."));
        return;
    }
    Leitura = std::move(execucao->Resultado);
    BarraLeitura->setValue(BarraLeitura->maximum());
    // RedeMudou drops a reading as soon as the network changes, so the one named here is the one
    // that was read.
    LblLeitura->setText(
        QStringLiteral("Rede \"%1\": %2 lidos certo (%3); erro médio %4.")
            .arg(Texto(SessaoDoConjunto.RedeCorrente().ObtemIdentificacao()),
                 Texto(TextoPercentual(Leitura->Acerto(), Separador)),
                 DeTotal(Leitura->Certos, Leitura->Desenhos),
                 Texto(FormataGeral(static_cast<double>(Leitura->ErroMedio), Separador))));
    MostraContagem();
}

void JanelaConjuntoTeste::Abandona() {
    // Only asks, without waiting: the thread holds its own pointer to the run and may go on for a
    // while. With Atual empty, its reports and its end match nothing.
    if (Atual) Atual->Pedido.Pede();
    Atual.reset();
    BtnCancelar->setEnabled(false);
    BarraLeitura->setValue(0);
}

void JanelaConjuntoTeste::MostraContagem() {
    const ConjuntoTeste* conjunto = SessaoDoConjunto.ObtemConjuntoTeste();
    std::array<int64_t, 1 << NosSaida> contagem{};
    if (conjunto) contagem = conjunto->ContaPorDigito();
    const auto linha = [this](int i, const QString& digito, int64_t desenhos,
                              std::optional<int64_t> certos) {
        PoeTexto(TabelaDigitos, i, 0, digito);
        PoeTexto(TabelaDigitos, i, 1, Texto(FormataInteiro(desenhos)));
        // A digit without drawings has no share, which also avoids dividing by zero. The empty
        // text overwrites what an earlier reading left.
        const bool lido = certos && desenhos > 0;
        PoeTexto(TabelaDigitos, i, 2, lido ? DeTotal(*certos, desenhos) : QString());
        PoeTexto(TabelaDigitos, i, 3,
                 lido ? Texto(TextoPercentual(static_cast<long double>(*certos) / desenhos,
                                              Separador))
                      : QString());
    };
    int64_t todos = 0;
    for (int32_t d = 0; d < 1 << NosSaida; ++d) {
        todos += contagem[d];
        linha(d, Digito(d), contagem[d],
              Leitura ? std::optional(Leitura->CertosDo(d)) : std::nullopt);
    }
    linha(1 << NosSaida, QStringLiteral("Todos"), todos,
          Leitura ? std::optional(Leitura->Certos) : std::nullopt);
}

void JanelaConjuntoTeste::DefineConjunto(std::optional<ConjuntoTeste> conjunto) {
    SessaoDoConjunto.DefineConjuntoTeste(std::move(conjunto));
    Atualiza();
}

void JanelaConjuntoTeste::BtnCarregarClick() {
    const QString nome = Dialogo.EscolheArquivoAbrir(this, FiltroTeste, PastaDoTipo(ExtensaoTeste));
    if (nome.isEmpty()) return;
    // Kept even when the file is then refused, so the next attempt opens in the same folder.
    GuardaPastaDoTipo(ExtensaoTeste, nome);
    // Read and checked whole first: a refused file changes nothing.
    DescricaoTeste descricao = LeTeste(ArquivoEntrada::Abre(nome.toStdString()));
    DefineConjunto(ConjuntoTeste(std::move(descricao)));
}

void JanelaConjuntoTeste::BtnSalvarClick() {
    const ConjuntoTeste* conjunto = SessaoDoConjunto.ObtemConjuntoTeste();
    if (const auto recusa = RecusaSalvarTeste(conjunto)) {
        Dialogo.MostraMensagem(this, Texto(*recusa));
        return;
    }
    const QString nome = EscolheArquivoParaGravar(Dialogo, this, FiltroTeste, ExtensaoTeste,
                                                  conjunto->ObtemIdentificacao());
    if (!nome.isEmpty()) conjunto->Grava(nome.toStdString());
}

void JanelaConjuntoTeste::BtnGerarClick() {
    const Rede* rede = SessaoDoConjunto.ObtemRede();
    // Asked first without a set or counts, so that a network unfit for it is refused before the
    // dialog opens; the call below repeats the test with the values chosen.
    if (const auto recusa = RecusaGerarTeste(rede, nullptr, 0, 0)) {
        Dialogo.MostraMensagem(this, Texto(*recusa));
        return;
    }
    const std::optional<PedidoVariantes> pedido = Dialogo.EscolheVariantes(this, UltimoPedido);
    if (!pedido) return;
    // Kept before the second test, so a refused request is proposed again and can be corrected.
    UltimoPedido = *pedido;
    if (const auto recusa = RecusaGerarTeste(rede, SessaoDoConjunto.ObtemConjuntoTeste(),
                                             pedido->Celulas, pedido->PorPadrao)) {
        Dialogo.MostraMensagem(this, Texto(*recusa));
        return;
    }
    SessaoDoConjunto.AcrescentaAoTeste(
        GeraVariantesDosPadroes(*rede->ObtemTreinamento(), pedido->Celulas, pedido->PorPadrao,
                                pedido->Semente),
        rede->ObtemIdentificacao() + " Teste");
    Atualiza();
}

void JanelaConjuntoTeste::BtnAcrescentarClick() {
    DesenhoTeste desenho;
    desenho.Digito = CBDigito->currentIndex();
    // The grid "Entrada à Classificar" is cells 21 to 40 of the main window, row by row.
    for (int i = 0; i < NosEntrada; ++i) {
        // i = 0 is Panel21 and i = 19 is Panel40. The main window must keep these names, as a cell
        // not found would be a null pointer used below.
        const auto* celula = parentWidget()->findChild<CelulaGrade*>(
            QStringLiteral("Panel%1").arg(NosEntrada + 1 + i));
        // 1 and -1, never 0; the thumbnail counts what is above 0 as marked.
        desenho.Entrada[i] = celula->Preenchida() ? 1 : -1;
    }
    const ConjuntoTeste* conjunto = SessaoDoConjunto.ObtemConjuntoTeste();
    if (const auto recusa =
            RecusaAlemDoLimite(conjunto ? conjunto->ObtemDesenhos().size() : 0, 1)) {
        Dialogo.MostraMensagem(this, Texto(*recusa));
        return;
    }
    const Rede* rede = SessaoDoConjunto.ObtemRede();
    // One drawing, passed as pointer and count; the name is "R1 Teste" for a network "R1" and
    // plain "Teste" without one.
    SessaoDoConjunto.AcrescentaAoTeste(
        {&desenho, 1}, (rede ? rede->ObtemIdentificacao() + " " : std::string()) + "Teste");
    Atualiza();
    TabelaDesenhos->scrollToBottom();
}

void JanelaConjuntoTeste::BtnRemoverClick() {
    const ConjuntoTeste* conjunto = SessaoDoConjunto.ObtemConjuntoTeste();
    const QModelIndexList linhas = TabelaDesenhos->selectionModel()->selectedRows();
    if (!conjunto || linhas.isEmpty()) {
        Dialogo.MostraMensagem(this, QStringLiteral("Escolha na lista os desenhos a remover."));
        return;
    }
    std::vector<std::size_t> indices;
    for (const QModelIndex& linha : linhas)
        indices.push_back(static_cast<std::size_t>(linha.row()));
    // Sorting through reverse iterators puts the highest index first: with rows 2 and 5, removing
    // 2 first would turn 5 into 4.
    std::sort(indices.rbegin(), indices.rend());
    // A copy, because the model and a running reading may still be using the current set.
    ConjuntoTeste restante = *conjunto;
    for (const std::size_t indice : indices) restante.Remove(indice);
    DefineConjunto(std::move(restante));
}

void JanelaConjuntoTeste::BtnCancelarClick() {
    // Without this a click after the end would replace the finished result's text.
    if (!Atual) return;
    Abandona();
    // Written here, because TerminaLeitura returns at once for a dropped reading.
    LblLeitura->setText(QStringLiteral("Leitura cancelada: nada foi mostrado."));
}

void JanelaConjuntoTeste::PacienciaMudou() {
    Paciencia->setEnabled(PararPeloTeste->isChecked());
    // An unticked box stores no patience at all, while the number stays in the spin box for the
    // next time.
    SessaoDoConjunto.DefinePaciencia(
        PararPeloTeste->isChecked() ? std::optional<int32_t>(Paciencia->value()) : std::nullopt);
}
