/*
 * Opens windows through functions that their owners register in one process-wide AbridoresJanelas.
 * Each opener tests its slot before the call, since calling an empty std::function throws; an
 * empty slot is logged and reported as not opened. The widgets that the filled slots return are
 * shown by mostrar.
 */
#include "app/ui/AbridoresJanelas.h"

#include "app/Log.h"
#include "app/ui/Janelas.h"

#include <QMainWindow>
#include <QWidget>

namespace {
bool semRegistro(const char* janela) {
    gravarLog(QStringLiteral("[janelas] %1: window not available in this build").arg(QLatin1String(janela)));
    return false;
}

bool mostrar(QWidget* janela) {
    // A registered function that made no window gives false without a log line.
    if (!janela) return false;
    janela->show();
    return true;
}
}  // namespace

AbridoresJanelas& abridoresJanelas() {
    static AbridoresJanelas abridores;
    return abridores;
}

bool abrirRotina(const QString& rotina) {
    if (!abridoresJanelas().rotina) return semRegistro("routine panel");
    // The slot returns nothing, so true means only that it was called.
    abridoresJanelas().rotina(rotina);
    return true;
}

bool abrirFrmAparelho() {
    if (!abridoresJanelas().aparelho) return semRegistro("frmAparelho");
    return mostrar(abridoresJanelas().aparelho(janelaPrincipal()));
}

bool abrirConverterLote() {
    if (!abridoresJanelas().converterLote) return semRegistro("frmConverterLote");
    QWidget* janela = abridoresJanelas().converterLote();
    // The title is set before the window is shown; the null test is needed here because mostrar
    // makes its own only afterwards.
    if (janela) janela->setWindowTitle(QStringLiteral("Converter"));
    return mostrar(janela);
}

bool abrirCadastroPaciente(bool preencherDoDicom) {
    if (!abridoresJanelas().cadastroPaciente) return semRegistro("CfrmPaciente");
    return mostrar(abridoresJanelas().cadastroPaciente(janelaPrincipal(), preencherDoDicom));
}

bool abrirEditorRelatorio(const QString& layout) {
    if (!abridoresJanelas().editorRelatorio) return semRegistro("report editor");
    CLayoutRelatorio* aberto = abridoresJanelas().editorRelatorio(layout);
    // When nothing was opened, the layout stored before stays the current one.
    if (!aberto) return false;
    layoutRelatorioAberto().layout = aberto;
    return true;
}

QString escolherSerieDicom(const QStringList& series) {
    // An empty list returns before the slot is tested, so it logs nothing.
    if (series.isEmpty()) return QString();
    if (!abridoresJanelas().escolherSerie) {
        semRegistro("series list");
        return QString();
    }
    return abridoresJanelas().escolherSerie(series);
}

bool abrirEditorRegistroSobre(const AbridoresJanelas::EditorRegistro& abrir, QWidget* pai, const char* nome) {
    if (!abrir) return semRegistro(nome);
    return mostrar(abrir(pai));
}

bool abrirEditorRegistro(const AbridoresJanelas::EditorRegistro& abrir, const char* nome) {
    return abrirEditorRegistroSobre(abrir, janelaPrincipal(), nome);
}
