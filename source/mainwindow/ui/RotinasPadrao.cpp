/*
 * Holds the built-in routines and the label texts as static tables, and turns the routines into
 * JSON files on demand. gravarRotinasPadrao compares the version stored in a file with the table's
 * and, when the file is older or missing, passes the steps through passosDe and montarPasso to
 * gravarRotina. It reads the stored file with lerRotina, while Rotinas.cpp calls back here to
 * refresh files, list known actions and translate texts. The tables are constant; the label lookup
 * is built at its first use and then kept.
 */
#include "mainwindow/ui/RotinasPadrao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "mainwindow/ui/Rotinas.h"
#include "platform/GravacaoSegura.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>

namespace {

// One step of a built-in routine; `semControle` leaves the "controle" key out.
struct Passo {
    // Empty for a step that is shown whatever the study holds.
    const char* condicao;
    // Empty for a button; otherwise the kind followed by its comma-separated values, so
    // "slider,0,180,60" runs from 0 to 180 and starts at 60.
    const char* controle;
    // Becomes the control's object name. acaoRotinaConhecida accepts the names in this table
    // without looking for a menu command.
    const char* acao;
    const char* label;
    // The text on a push button; for the other kinds carregarRotina does not read it.
    const char* botao;
    // Makes no difference to the panel, since a missing "controle" reads as an empty one. The
    // default lets most table rows stop after five values.
    bool semControle = false;
};

struct RotinaPadrao {
    // Looked for inside the full path, with upper and lower case distinct.
    const char* arquivo;
    // Raise this whenever the steps change, or files already written at this version keep the old
    // steps. It must start at 1 or more, because 0 stands for a missing file and would never be
    // written.
    int versao;
    // An initializer_list refers to its elements without owning them, so an entry relies on the
    // static table below staying alive.
    std::initializer_list<Passo> passos;
};

// Must match kCondicaoSemSegundo in Rotinas.cpp letter for letter; if they differ, the step is
// shown even with a second volume open.
const char* const kSemSegundo = "nao tem segundo volume";

// The built-in routines, in the order they are matched against a path.
const std::initializer_list<RotinaPadrao>& rotinasPadrao() {
    static const std::initializer_list<RotinaPadrao> rotinas = {
        {"Marcar.rot",
         1,
         {{kSemSegundo, "", "btnAbreSegundo", "Abrir 2.o volume", "Abrir", true},
          {"", "", "btnMarcarPontos", "Marcar Pontos", "Marcar", true}}},
        {"Calcular Volume.rot",
         2,
         {{"", "", "tabFiltros3d", "Selecionar filtro 3d", "Filtros"},
          {"", "", "btnDesenhar", "Desenhar curva", "Marcar"},
          {"", "slider,0,1000,100", "setLevel", "Level", "Level"},
          {"", "", "btnMostrarVias_Aereas", "Calcular volume", "Mostrar"}}},
        {"Gerar STL.rot",
         5,
         {{"", "slider,-1000,3000,400", "setThreshold", "Threshold Ini.", "Inicial"},
          {"", "slider,-1000,3000,400", "setThreshold", "Threshold Final", "Final"},
          {"", "slider,0,6,4", "setCompactaSTL", "Compactar", "Final"},
          {"", "slider,0,40,0", "setThreshold", "Suavizar", "Suavizar"},
          {"", "slider,0,180,60", "setThreshold", "Feat Angle", "Feat Angle"},
          {"", "", "btnAtualizarSTL", "Atualizar STL", "Atualizar"},
          {"", "", "btnGerarSTL", "Gerar STL", "Gerar"},
          {"", "", "mnuOcultarFotos", "Fotos", "Ocultar"},
          {"", "checkbox", "chkInverterX", "Salvar Invertido em X", "Inverter X"},
          {"", "checkbox", "chkInverterY", "Salvar Invertido em Y", "Inverter Y"},
          {"", "checkbox", "chkInverterZ", "Salvar Invertido em Z", "Inverter Z"}}},
        {"Criar MultiQUZ.rot",
         1,
         {{"", "slider,0,8,0", "nivel1", "Primeiro Nivel", "nivel1"},
          {"", "slider,0,8,0", "nivel2", "Segundo Nivel", "nivel2"},
          {"", "", "btnGerarMultiQUZ", "Gerar MultiQUZ", "Gerar"}}},
        {"Exportar.rot",
         1,
         {{"", "", "btnGerarSTL", "Gerar STL", "Gerar"},
          {"", "", "btnGerarPLY", "Gerar PLY", "Gerar"},
          {"", "", "btnGerarOBJ", "Gerar OBJ", "Gerar"}}},
        {"Gerar3d.rot",
         1,
         {{"", "check", "chkGirarX", "Girar X", "chkGirarX"},
          {"", "check", "chkGirarY", "Girar Y", "chkGirarY"},
          {"", "check", "chkGirarZ", "Girar Z", "chkGirarZ"},
          {"", "combo,Manter,STL,PLY,OBJ", "cmbTipo", "Tipo", "cmbTipo"},
          {"", "combo,Nenhum,BioArt,Type A", "cmbArticulador", "Articulador", "cmbArticulador"},
          {"", "", "btnGerar3d", "Gerar 3d", "Gerar"}}},
        {"Fatira3d.rot", 1, {{"", "", "btnSlice3d", "Slice 3d", "Run"}}},
        {"Importa Dicom.rot",
         1,
         {{"", "combo,Selec,0,1,2,3,4,5", "cmbVolume1", "Compactacao Volume 1", "cmbVolume1"},
          {"", "combo,Selec,0,1,2,3,4,5", "cmbVolume2", "Compactacao Volume 2", "cmbVolume2"},
          {"", "combo,Selec,0,1,2,3,4,5", "cmbVolume3", "Compactacao Volume 3", "cmbVolume3"},
          {"", "", "btnGerarVolumes", "Gerar Volumes", "Gerar"},
          {"", "modal", "modal", "modal", "modal"}}},
        {"Endoscopy.rot",
         1,
         {{"", "", "tabFiltros3d", "Selecionar filtro 3d", "Filtros"},
          {"", "", "btnDesenhar", "Desenhar curva", "Marcar"},
          {"", "", "btnEndoscopy", "Ver 3d endoscopia", "Endoscopia"},
          {"", "", "btnFecharEndo", "", "Fechar"}}},
        {"FiltrosMix.rot",
         2,
         {{"", "slider,-1000,7000,400", "setThresholdImg", "Threshold Ini.", "Inicial"},
          {"", "slider,-1000,7000,400", "setThresholdImg", "Threshold Final", "Final"},
          {"", "combo,Faixa,Acima,Abaixo", "cmbTipoCombo", "Tipo", "cmbTipoCombo"},
          {"", "checkbox", "chkPegarOriginal", "Usar img orig", "chkPegarOriginal"}}},
    };
    return rotinas;
}

struct Rotulo {
    // The text exactly as it stands in the routine files. Changing a key leaves files already
    // written with the old text, which would then be shown untranslated.
    const char* chave;
    const char* portugues;
    const char* ingles;
};

// One table serves captions, button texts and choice items, so a key such as "Gerar STL" has one
// translation wherever it appears. Texts without a row, such as "STL" or "PLY", are shown as they
// are. Keys must be unique, since a later row would replace an earlier one in the lookup.
const Rotulo kRotulos[] = {
    {"Filtros", "Filtros", "Filters"},
    {"Selecionar filtro 3d", "Selecionar filtro 3d", "Select 3D filter"},
    {"Marcar", "Marcar", "Mark"},
    {"Desenhar curva", "Desenhar curva", "Draw curve"},
    {"Level", "Nível", "Level"},
    {"Mostrar", "Mostrar", "Show"},
    {"Calcular volume", "Calcular volume", "Calculate volume"},
    {"Inicial", "Inicial", "Initial"},
    {"Final", "Final", "Final"},
    {"Threshold Ini.", "Threshold Ini.", "Initial threshold"},
    {"Threshold Final", "Threshold Final", "Final threshold"},
    {"Compactar", "Compactar", "Compress"},
    {"Suavizar", "Suavizar", "Smooth"},
    {"Feat Angle", "Ângulo de feição", "Feature angle"},
    {"Atualizar", "Atualizar", "Update"},
    {"Atualizar STL", "Atualizar STL", "Update STL"},
    {"Gerar", "Gerar", "Generate"},
    {"Gerar STL", "Gerar STL", "Generate STL"},
    {"Ocultar", "Ocultar", "Hide"},
    {"Fotos", "Fotos", "Photos"},
    {"Inverter X", "Inverter X", "Flip X"},
    {"Inverter Y", "Inverter Y", "Flip Y"},
    {"Inverter Z", "Inverter Z", "Flip Z"},
    {"Salvar Invertido em X", "Salvar Invertido em X", "Save inverted on X"},
    {"Salvar Invertido em Y", "Salvar Invertido em Y", "Save inverted on Y"},
    {"Salvar Invertido em Z", "Salvar Invertido em Z", "Save inverted on Z"},
    {"Primeiro Nivel", "Primeiro Nível", "First level"},
    {"Segundo Nivel", "Segundo Nível", "Second level"},
    {"Gerar MultiQUZ", "Gerar MultiQUZ", "Generate MultiQUZ"},
    {"Gerar 3d", "Gerar 3d", "Generate 3D"},
    {"Gerar PLY", "Gerar PLY", "Generate PLY"},
    {"Gerar OBJ", "Gerar OBJ", "Generate OBJ"},
    {"Girar X", "Girar X", "Rotate X"},
    {"Girar Y", "Girar Y", "Rotate Y"},
    {"Girar Z", "Girar Z", "Rotate Z"},
    {"Tipo", "Tipo", "Type"},
    {"Manter", "Manter", "Keep"},
    {"Articulador", "Articulador", "Articulator"},
    {"Nenhum", "Nenhum", "None"},
    {"Selec", "Selecione", "Select"},
    {"Run", "Executar", "Run"},
    {"Slice 3d", "Fatiar 3d", "Slice 3D"},
    {"Compactacao Volume 1", "Compactação Volume 1", "Volume 1 compression"},
    {"Compactacao Volume 2", "Compactação Volume 2", "Volume 2 compression"},
    {"Compactacao Volume 3", "Compactação Volume 3", "Volume 3 compression"},
    {"Gerar Volumes", "Gerar Volumes", "Generate volumes"},
    {"Endoscopia", "Endoscopia", "Endoscopy"},
    {"Ver 3d endoscopia", "Ver 3d endoscopia", "View 3D endoscopy"},
    {"Fechar", "Fechar", "Close"},
    {"Usar img orig", "Usar imagem original", "Use original image"},
    {"Faixa", "Faixa", "Range"},
    {"Acima", "Acima", "Above"},
    {"Abaixo", "Abaixo", "Below"},
};

const QHash<QString, const Rotulo*>& tabelaRotulos() {
    // Filled once, at the first call. It stores pointers into kRotulos, which stay valid because
    // that array is static and constant.
    static const QHash<QString, const Rotulo*> tabela = [] {
        QHash<QString, const Rotulo*> t;
        for (const Rotulo& r : kRotulos) t.insert(QString::fromUtf8(r.chave), &r);
        return t;
    }();
    return tabela;
}

QString texto(const char* s) {
    // The tables hold accented UTF-8 text such as "Nível", so the conversion names the encoding.
    return QString::fromUtf8(s);
}

QJsonArray passosDe(const RotinaPadrao& r) {
    QJsonArray passos;
    for (const Passo& p : r.passos) {
        // montarPasso takes its arguments in another order than the fields of Passo. All five are
        // strings, so a swapped pair would still compile and end up under the wrong key.
        QJsonObject o =
            montarPasso(texto(p.condicao), texto(p.acao), texto(p.botao), texto(p.label), texto(p.controle));
        // The step is built with all five keys first; removing one here leaves four in the file.
        if (p.semControle) o.remove(QStringLiteral("controle"));
        passos.append(o);
    }
    return passos;
}

}  // namespace

QJsonObject montarPasso(const QString& condicao, const QString& acao, const QString& botao, const QString& label,
                        const QString& controle) {
    // QJsonObject keeps its keys sorted, so the order of these inserts does not show in the file.
    QJsonObject o;
    o.insert(QStringLiteral("condicao"), condicao);
    o.insert(QStringLiteral("controle"), controle);
    o.insert(QStringLiteral("acao"), acao);
    o.insert(QStringLiteral("label"), label);
    o.insert(QStringLiteral("botao"), botao);
    return o;
}

QJsonObject montarPassoBotao(const QString& condicao, const QString& acao, const QString& botao, const QString& label) {
    return montarPasso(condicao, acao, botao, label, QString());
}

bool gravarRotina(const QJsonArray& passos, const QString& caminho, int versao) {
    // Creates the standard folder, whatever folder caminho names. The result is not looked at: if
    // the folder is missing, the write below fails and is logged.
    CConfiguracaoGlobal::criarPasta(pastaRotinas());
    QJsonObject o;
    // The full path is stored as the name, and carregarRotina hands this text to the panel's
    // constructor.
    o.insert(QStringLiteral("nome"), caminho);
    o.insert(QStringLiteral("passos"), passos);
    o.insert(QStringLiteral("versao"), versao);
    QString erro;
    if (!ozra::plataforma::gravarArquivoSeguro(caminho, QJsonDocument(o).toJson(QJsonDocument::Indented), &erro)) {
        gravarLog(QStringLiteral("[rotinas] %1 not written: %2").arg(caminho, erro));
        return false;
    }
    return true;
}

bool gravarRotinasPadrao(const QString& caminho) {
    // Stays 0 for a missing file, which is below every built-in version, so a missing built-in
    // routine is always due for writing.
    int versaoGravada = 0;
    if (QFileInfo::exists(caminho)) {
        // The path must contain ".rot", or lerRotina would take it for a routine name and look in
        // another place.
        const QJsonDocument gravado = lerRotina(caminho);
        // A file that cannot be read as a routine may be a user's routine
        // with a typo: it is kept (the panel then says what is wrong).
        if (!gravado.isObject()) {
            gravarLog(QStringLiteral("[rotinas] %1 kept: not readable as a routine").arg(caminho));
            return false;
        }
        // A file without a numeric "versao" counts as version 0, so under a built-in name it is
        // replaced. To keep changed steps, a file needs at least the built-in number.
        versaoGravada = gravado.object().value(QStringLiteral("versao")).toInt();
    }
    bool gravou = false;
    for (const RotinaPadrao& r : rotinasPadrao()) {
        // For "Gerar STL.rot", built in at version 5, a stored 4 is rewritten while 5 or 9 is
        // kept. A path that contains no built-in file name passes through the loop untouched.
        if (!caminho.contains(texto(r.arquivo)) || versaoGravada >= r.versao) continue;
        // The call stands on the left of the "or" so that an earlier success cannot skip the
        // write.
        gravou = gravarRotina(passosDe(r), caminho, r.versao) || gravou;
    }
    return gravou;
}

QStringList arquivosRotinasPadrao() {
    QStringList nomes;
    for (const RotinaPadrao& r : rotinasPadrao()) nomes << texto(r.arquivo);
    return nomes;
}

QStringList acoesRotinasPadrao() {
    QStringList acoes;
    for (const RotinaPadrao& r : rotinasPadrao())
        for (const Passo& p : r.passos)
            if (!acoes.contains(texto(p.acao))) acoes << texto(p.acao);
    // Names shared by several steps, such as "setThreshold", are listed once, in table order.
    // Names of check boxes and choice boxes and the word "modal" are included too.
    return acoes;
}

QString traduzirRotulo(const QString& chave) {
    // The lookup is exact, case included, and gives null for an unknown text. A user's own caption
    // therefore passes through unchanged.
    const Rotulo* r = tabelaRotulos().value(chave);
    if (!r) return chave;
    // The language is chosen at each call, so a panel opened after a language change gets the new
    // texts.
    return textoIdioma(texto(r->portugues), texto(r->ingles));
}

int numeroRotulos() {
    // Counts distinct keys, so a duplicate row in kRotulos would make this lower than the number
    // of rows.
    return tabelaRotulos().size();
}
