/*
 * Reads and writes the remembered settings, each function through a short-lived QSettings of its
 * own. Nothing is cached here, so a read sees what an earlier call stored. Missing or unusable
 * values fall back to an empty result or the caller's default.
 */
#include "ui/Preferencias.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QSettings Configuracao() { return QSettings(NomeOrganizacao, TituloAplicacao); }

QString ChavePasta(const QString& extensao) {
    // ".Rede" and "Rede" both give "Pastas/Rede".
    return QStringLiteral("Pastas/") + (extensao.startsWith('.') ? extensao.mid(1) : extensao);
}

const QString ChaveRecentes = QStringLiteral("Rede/Recentes");
const QString ChaveTamanhoManual = QStringLiteral("Manual/Tamanho");

QString ChaveLugar(const QString& janela) { return QStringLiteral("Janelas/") + janela; }

}  // namespace

QString PastaDoTipo(const QString& extensao) {
    const QString pasta = Configuracao().value(ChavePasta(extensao)).toString();
    // The empty test is needed because QDir takes an empty path as the current folder, which
    // exists.
    return !pasta.isEmpty() && QDir(pasta).exists() ? pasta : QString();
}

void GuardaPastaDoTipo(const QString& extensao, const QString& arquivo) {
    Configuracao().setValue(ChavePasta(extensao), QFileInfo(arquivo).absolutePath());
}

QStringList RedesRecentes() { return Configuracao().value(ChaveRecentes).toStringList(); }

void AcrescentaRedeRecente(const QString& arquivo) {
    const QString nome = QFileInfo(arquivo).absoluteFilePath();
    QStringList recentes = RedesRecentes();
    // Removing before prepending moves a known network to the front instead of listing it twice; a
    // sixth one pushes out the last.
    recentes.removeAll(nome);
    recentes.prepend(nome);
    Configuracao().setValue(ChaveRecentes, recentes.mid(0, MaximoRecentes));
}

void RetiraRedeRecente(const QString& arquivo) {
    QStringList recentes = RedesRecentes();
    // Compares the text as given, so `arquivo` must be the absolute name that was stored.
    recentes.removeAll(arquivo);
    Configuracao().setValue(ChaveRecentes, recentes);
}

QSize TamanhoManual(QSize padrao) {
    const QSize tamanho = Configuracao().value(ChaveTamanhoManual).toSize();
    return tamanho.isValid() && !tamanho.isEmpty() ? tamanho : padrao;
}

void GuardaTamanhoManual(QSize tamanho) { Configuracao().setValue(ChaveTamanhoManual, tamanho); }

std::optional<QRect> LugarDaJanela(const QString& janela) {
    const QRect lugar = Configuracao().value(ChaveLugar(janela)).toRect();
    if (!lugar.isValid() || lugar.isEmpty()) return std::nullopt;
    return lugar;
}

void GuardaLugarDaJanela(const QString& janela, const QRect& lugar) {
    Configuracao().setValue(ChaveLugar(janela), lugar);
}
