/*
 * Lets a file command test prove that a refused file left the window alone. Tira turns the window
 * and its network into plain text plus the weights, and EsperaIgual compares two such pictures
 * part by part, so a failure shows which part moved. Bom writes a good file of the wanted kind
 * through the core and returns its bytes, which TrocaLinha can then spoil one line at a time.
 */
#include "tests/ui/ArquivosJanela.h"

#include "apoio/Digitos.h"
#include "apoio/Linhas.h"
#include "comandos/RegrasComandos.h"
#include "plataforma/FonteAleatoria.h"
#include "plataforma/TextoNumero.h"

std::string TrocaLinha(const std::string& bom, std::size_t linha, const std::string& texto) {
    std::vector<std::string> linhas = LinhasCrLf(bom);
    linhas.at(linha - 1) = texto;
    return JuntaCrLf(linhas);
}

void GravaRede(const std::string& nome, const std::vector<int32_t>& nos) {
    // The fixed seed keeps the random source the same from one call to the next.
    CriaRedeConectada("Arquivada", nos, std::make_shared<FonteAleatoria>(7))->Grava(nome, ',');
}

Arquivos::Retrato Arquivos::Tira() const {
    Retrato retrato;
    retrato.Atual = Janela->ObtemRedeAtual();
    retrato.Controles = DescreveControles();
    retrato.Modelo = DescreveModelo(retrato.Atual);
    // Weights are asked for only when the network is connected; otherwise Pesos stays empty, and
    // two unconnected pictures compare equal here.
    if (retrato.Atual && retrato.Atual->EstaConectada())
        retrato.Pesos = retrato.Atual->MontaPesos().Pesos;
    return retrato;
}

void Arquivos::EsperaIgual(const Retrato& antes, const Retrato& depois) const {
    // Compares addresses, so a network replaced by another with equal contents still counts as a
    // change.
    EXPECT_EQ(antes.Atual, depois.Atual);
    EXPECT_EQ(antes.Controles, depois.Controles);
    EXPECT_EQ(antes.Modelo, depois.Modelo);
    // EXPECT_TRUE over == keeps a failure to one short message instead of printing every weight.
    EXPECT_TRUE(antes.Pesos == depois.Pesos) << "os pesos mudaram";
}

std::string Arquivos::DescreveControles() const {
    QStringList linhas;
    // Buttons and group boxes add only their name and enabled state; widgets of other kinds, such
    // as the inner parts of Qt controls, are skipped. An edit box also records its background
    // colour, so a change of colour alone is noticed.
    for (QWidget* w : Janela->centralWidget()->findChildren<QWidget*>()) {
        QString estado;
        if (auto* lista = qobject_cast<QComboBox*>(w))
            estado = QStringLiteral("item %1 de %2").arg(lista->currentIndex()).arg(lista->count());
        else if (auto* caixa = qobject_cast<QLineEdit*>(w))
            estado = "[" + caixa->text() + "] " + caixa->palette().color(QPalette::Base).name();
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            estado = radio->isChecked() ? "marcado" : "desmarcado";
        else if (auto* celula = qobject_cast<CelulaGrade*>(w))
            estado = celula->ObtemCor().name();
        else if (auto* rotulo = qobject_cast<QLabel*>(w))
            estado = rotulo->text();
        else if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QGroupBox*>(w))
            continue;
        linhas << w->objectName() + (w->isEnabled() ? " ativo " : " inativo ") + estado;
    }
    for (const QAction* acao : Janela->findChildren<QAction*>())
        if (!acao->objectName().isEmpty())
            linhas << acao->objectName() + (acao->isEnabled() ? " ativo" : " inativo");
    const QWidget* foco = Janela->focusWidget();
    linhas << "foco em " + (foco ? foco->objectName() : QStringLiteral("nada"));
    // Sorting makes the text independent of the order in which the children are found.
    linhas.sort();
    return linhas.join('\n').toStdString();
}

std::string Arquivos::DescreveModelo(const Rede* rede) {
    if (!rede) return "sem rede";
    std::string texto = rede->ObtemIdentificacao() + ", camadas ocultas " +
                        FormataInteiro(rede->ObtemNumCamadasOcultas()) + ":";
    for (int32_t h = 0; h < rede->ObtemNumCamadasOcultas(); ++h) {
        const Camada* camada = rede->ObtemCamadaOculta(h);
        texto += " " + (camada ? FormataInteiro(camada->ObtemNumNos()) : std::string("-"));
    }
    const Treinamento* treino = rede->ObtemTreinamento();
    if (!treino) return texto + "\nsem treinamento";
    texto += "\n" + treino->ObtemIdentificacao() + " padrões " +
             FormataInteiro(treino->ObtemNumPadroes()) + " rodadas " +
             FormataInteiro(treino->ObtemNumRodadas()) + " momento " +
             FormataGeral(treino->ObtemMomento(), ',') + " aprendizado " +
             FormataGeral(treino->ObtemAprendizado(), ',') + " erro " +
             FormataGeral(treino->ObtemTaxaErro(), ',');
    for (int32_t i = 0; i < treino->ObtemNumPadroes(); ++i) {
        // Zeroed for each slot, so values ObtemPadrao leaves unwritten come out as 0 and not as
        // the previous pattern's cells.
        TEntrada entrada{};
        treino->ObtemPadrao(i, entrada);
        texto += "\n";
        for (const int32_t valor : entrada) texto += valor == 1 ? '#' : valor == -1 ? '.' : '0';
    }
    return texto;
}

// GoogleTest finds this by overload and prints the case name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const CasoMalFormado& caso, std::ostream* saida) { *saida << caso.Nome; }

std::string ArquivoMalFormado::Bom(const std::string& arquivo) const {
    // Keeps only the extension: "x.Rede" gives "bom.Rede". A name without a dot makes substr
    // throw.
    const std::string nome = Pasta / ("bom" + arquivo.substr(arquivo.find('.')));
    if (arquivo.ends_with(".Rede")) {
        GravaRede(nome, {3});
    } else {
        Rede rede("Bom");
        rede.DefineTreinamento(3, 20, 0.5, 0.5, 1);
        // Slots 0, 1 and 2 hold digits 4, 5 and 6, so a slot number cannot pass for the digit in
        // it.
        for (int32_t d = 0; d < 3; ++d) rede.AssociaPadrao(d, Digito(d + 4));
        if (arquivo.ends_with(".Treino"))
            rede.GravaTreinamento(nome, ',');
        else
            rede.GravaPadroes(nome);
    }
    return LeBytes(nome);
}
