// The records menu: each entry opens a new editor of one record store of
// the data folder and makes sure the folder that editor writes to exists.
// The editors belong to the analysis tables, the slides and the patient
// form; an editor whose part has not registered it tells the user it is not
// available in this version, and its folder is still made.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/AbridoresJanelas.h"
#include "mainwindow/ui/QUZ3dView.h"

namespace {

/// The editor's name as the records menu shows it.
struct NomeEditor {
    const char* classe;
    const char* portugues;
    const char* ingles;
};

void avisarEditorIndisponivel(const NomeEditor& nome) {
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("O editor \"%1\" não está disponível nesta versão."),
                             QStringLiteral("The \"%1\" editor is not available in this version."))
                     .arg(textoIdioma(QString::fromUtf8(nome.portugues), QString::fromUtf8(nome.ingles))));
}

/// Opens the registered editor (or says it is missing), then makes the
/// folders under the data folder, in order.
void abrirEditor(const AbridoresJanelas::EditorRegistro& abrir, const NomeEditor& nome,
                 std::initializer_list<const char*> pastas) {
    if (!abrirEditorRegistro(abrir, nome.classe)) avisarEditorIndisponivel(nome);
    for (const char* pasta : pastas) CConfiguracaoGlobal::criarPasta(caminhoDados(QLatin1String(pasta)));
}

}  // namespace

void QUZ3dView::novaRaca() {
    abrirEditor(abridoresJanelas().editorRaca, {"CFrmRaca", "Raças", "Races"}, {"Raca"});
}

void QUZ3dView::novaVariavel() {
    abrirEditor(abridoresJanelas().editorVariavel, {"CfrmVariavel", "Variaveis", "Variables"}, {"Variavel"});
}

void QUZ3dView::novoFator() {
    abrirEditor(abridoresJanelas().editorFatores, {"CfrmFatores", "Fatores", "Factors"}, {"Fatores"});
}

void QUZ3dView::fatorNormalidade() {
    abrirEditor(abridoresJanelas().editorFatoresNormalidade,
                {"CfrmFatoresNormalidade", "Fatores Normalidade", "Factors Patterns"}, {"FatoresNormalidade"});
}

void QUZ3dView::novoPonto() {
    abrirEditor(abridoresJanelas().editorPontos, {"CfrmPontos", "Pontos", "Landmarks"}, {"Pontos", "Filtros"});
}

void QUZ3dView::pontosCalculados() {
    abrirEditor(abridoresJanelas().editorPontosCalculados,
                {"CfrmPontosCalculados", "Pontos Calculados", "Calculated Points"}, {});
}

void QUZ3dView::novoSlide() {
    abrirEditor(abridoresJanelas().editorSlides, {"CfrmSlides", "Apresentações", "Presentations"}, {"Slide"});
}

void QUZ3dView::novoRelatorio() {
    AbridoresJanelas::EditorRegistro abrir;
    if (const auto& editor = abridoresJanelas().editorRelatorios)
        abrir = [editor, dados = m_dados.get()](QWidget* pai) { return editor(pai, dados); };
    abrirEditor(abrir, {"CfrmRelatorios", "Avaliações", "Valuations"}, {"Relatorios"});
}

void QUZ3dView::novoPaciente() {
    // An empty form, whatever study is open: nothing is filled from it.
    if (!abrirCadastroPaciente(false)) avisarEditorIndisponivel({"CfrmPaciente", "Paciente", "Patients"});
    CConfiguracaoGlobal::criarPasta(caminhoDados(QStringLiteral("Paciente")));
}
