// The landmark point editor, driven through its buttons, lists and the
// list's menu as a user does: each ".pto" is compared byte for byte with an
// image the test lays out from the offsets of the 928-byte point record, and
// each ".xml" copy with the document written out here, with hostile texts;
// writes made to fail leave the old files, the open study's table and the
// form as they were.
#include "ApoioEditores.h"

#include "analysis/CfrmPontos.h"
#include "app/CamposFixos.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/EscolhaCor.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "support/LimiteGravacao.h"
#include "support/estudo/EstudoFalso.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <memory>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {

constexpr int kRegistro = 928;

// The default extension names the record file and ".xml" its copy: arquivo(9) ends in
// "Pontos/9.pto" and arquivo(9, ".xml") in "Pontos/9.xml", both under the test's data folder.
QString arquivo(int id, const char* extensao = ".pto") {
    return caminhoDados(QStringLiteral("Pontos/%1%2").arg(id).arg(QLatin1String(extensao)));
}

/// A point record file written by the test: (id, name, kind, group, sequence).
void gravarPonto(int id, const QString& nome, int tipo = 0, int grupo = 0, int sequencia = 0) {
    // Nothing here cuts the name, so it must fit the 50 bytes between offset 4 and the next field
    // at 54. Fields not set here, such as references, filters and tool, stay zero, which the
    // editor shows as nothing chosen.
    Imagem p(kRegistro);
    p.i32(0, id).bytes(4, nome.toUtf8()).i32(564, sequencia).i32(652, tipo).i32(884, grupo);
    gravarBytes(arquivo(id), p.b);
}

// The offset counts bytes from the start of the record. The length is not checked here, so the
// array must reach at least deslocamento + 4 bytes; an absent file read as an empty array would
// not.
std::int32_t i32(const QByteArray& b, int deslocamento) {
    return ozra::binario::lerI32(b.constData(), deslocamento);
}
double f64(const QByteArray& b, int deslocamento) {
    return ozra::binario::lerF64(b.constData(), deslocamento);
}

// Reads column 0 through the model, so the ids come in the order of the rows on screen. A null
// model gives an empty list, the same as a model without rows.
QList<int> idsLista(const QAbstractItemModel* m) {
    QList<int> ids;
    for (int i = 0; m && i < m->rowCount(); ++i) ids << m->data(m->index(i, 0)).toInt();
    return ids;
}

/// The editor shown, over the test's filters; a colour dialog that answers
/// `cor`.
struct Editor : AmbienteEditores {
    // Stays null until abrirEditor() runs, so a test built with Editor(false) must call that
    // before it touches the window.
    std::unique_ptr<CfrmPontos> j;
    QColor cor{10, 20, 30};
    // The chooser reads cor when the button is pressed, not when it is installed, so a test can
    // change e.cor halfway; an invalid QColor plays a cancelled dialog. The chooser that was set
    // before is kept for the destructor.
    EscolhaCor corAntes = definirEscolhaCor([this](const QColor&, QWidget*) { return cor; });

    // Passing false leaves the window unbuilt, so a test can first write points, rename the
    // filters folder or set the language. The window fills its lists from those when it opens, and
    // anything written later shows up only after a reload.
    explicit Editor(bool abrir = true) {
        const QString filtros = caminhoDados(QStringLiteral("Filtros/"));
        // The names mix both extensions and both letter cases to exercise sorting and matching.
        // "Filtro_com_nome_longo" has 21 characters, more than the 20-byte filter field holds, so
        // the record keeps its first 19, "Filtro_com_nome_lon", and a zero.
        for (const char* f : {"pele.f3d", "Osso.flt", "Filtro_com_nome_longo.flt", "dente.FLT", "Ar.f3d"})
            gravarBytes(filtros + QLatin1String(f), "filtro");
        QImage previa(8, 8, QImage::Format_RGB32);
        previa.fill(Qt::red);
        EXPECT_TRUE(previa.save(filtros + QStringLiteral("Osso.BMP"), "BMP"));
        // A file with a picture's name but no picture inside: its filter must still be listed,
        // just without an icon.
        gravarBytes(filtros + QStringLiteral("pele.bmp"), "BM estragado");
        if (abrir) abrirEditor();
    }
    // The installed chooser holds a pointer to this object, so it has to be replaced before the
    // object goes; otherwise the next colour request would run on a destroyed Editor.
    ~Editor() { definirEscolhaCor(corAntes); }
    void abrirEditor() {
        // The new window is built before the assignment destroys a previous one. A test that wants
        // the old window gone first, as the language test does, resets j itself.
        j = std::make_unique<CfrmPontos>();
        j->show();
        // A failed ASSERT only returns from this function, which is why it returns void; the
        // calling test carries on after it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    }
    int sucessos() const { return ouvinte.baloes.size(); }
};

/// A name of exactly 60 UTF-8 bytes with quotes, "<", "&" and accents,
/// whose 49th and 50th bytes are one character: cut to the 50-byte field it
/// keeps 48 bytes.
QString nomeHostil() {
    // This start takes 27 bytes, since each accented letter counts two. The loop adds 21 "x" to
    // reach 48, "ã" fills bytes 49 and 50, and the ten-byte tail makes 60. One byte of the field
    // goes to the closing zero, so only half of "ã" would fit and the whole letter is dropped.
    QString n = QString::fromUtf8("\"Pório\" <Sela> & 'Násio' ");
    while (n.toUtf8().size() < 48) n += QLatin1Char('x');
    n += QString::fromUtf8("ã") + QStringLiteral("-fim123456");
    return n;
}

QString descricaoHostil() {
    // The start takes 19 bytes and each "é" two, so the loop stops at 601 bytes. Cut for the
    // 500-byte field, 19 + 240 x 2 = 499 bytes remain: the text fills the field up to its closing
    // zero without splitting a letter.
    QString d = QString::fromUtf8("Descrição <b>\"&\" ");
    while (d.toUtf8().size() < 600) d += QString::fromUtf8("é");
    return d;
}

/// The XML text of a field as the copy holds it.
QString xml(const QByteArray& utf8) {
    // The ampersand has to be replaced first. Done after the others it would escape their results
    // again, turning "<" into "&amp;lt;". Apostrophes are left as they are, and the hostile name
    // contains two to show it.
    return QString::fromUtf8(utf8)
        .replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

}  // namespace

// The proposed id is the highest on disk plus one, 8 + 1 = 9, and here that highest id belongs to
// a calculated point. The sequence counts the two landmarks and adds one, giving 3. Both numbers
// then appear in the record, the XML copy and the study's table.
TEST(EditorPontos, NewThenSaveWritesThePointAndItsXmlCopyByteForByte) {
    Editor e(false);
    gravarPonto(5, QStringLiteral("Sela"), 0, 0, 1);
    gravarPonto(6, QString::fromUtf8("Násio"), 0, 1, 2);
    gravarPonto(8, QStringLiteral("Calculado"), 1, 0, 3);
    e.abrirEditor();
    EstudoFalso estudo;
    // The study is published after the window was built, so the balloon and the table entry
    // expected below depend on the study open at the time of the save, not on the one open at
    // construction.
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    CfrmPontos& j = *e.j;
    EXPECT_EQ(j.objectName(), QStringLiteral("frmPontos"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Pontos"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    EXPECT_EQ(j.tabWidget->tabText(2), QStringLiteral("Ferramentas"));
    EXPECT_TRUE(j.findChild<QLabel*>(QStringLiteral("label_20")));
    // Reference points of every kind, sorted by text, after the empty item.
    EXPECT_EQ(textosCombo(j.cmbPonto[0]), QStringList({"", "Calculado", QString::fromUtf8("Násio"), "Sela"}));
    EXPECT_EQ(textosCombo(j.cmbGrupo), QStringList({"SEG", "4qjx", "cef"}));

    pressionar(j.btnNovo);
    EXPECT_TRUE(j.novoRegistro());
    EXPECT_EQ(j.txtId->text(), QStringLiteral("9")) << "after every kind's ids";
    EXPECT_EQ(j.txtSequencia->text(), QStringLiteral("3")) << "after the two landmarks";
    const QString nome = nomeHostil();
    ASSERT_EQ(nome.toUtf8().size(), 60);
    j.txtNome->setText(nome);
    // Ten bytes in a ten-byte field, as "é" takes two: the last letter gives way to the closing
    // zero and "<S&\"é>xy" is stored.
    j.txtSigla->setText(QString::fromUtf8("<S&\"é>xyz"));
    j.txtDescricao->setPlainText(descricaoHostil());
    // This text has exactly 20 characters and its field 20 bytes, so "Linha Paralela Move" is
    // stored. Reopening must still find the full item from those 19 letters.
    escolherTexto(j.cmbFerramentas, QStringLiteral("Linha Paralela Movel"));
    // References are chosen by the point's id, held as item data, not by position. The ids 6, 5
    // and 8 are deliberately unsorted, so a mix-up between the three boxes would change the bytes
    // at 676, 680 and 684.
    escolherDado(j.cmbPonto[0], 6);
    escolherDado(j.cmbPonto[1], 5);
    escolherDado(j.cmbPonto[2], 8);
    // Both the comma and the dot are accepted as decimal marks, and text that is no number counts
    // as 0. When the point is shown again the values are written with a comma.
    j.txtDesvio[0][0]->setText(QStringLiteral("1,5"));
    j.txtDesvio[0][1]->setText(QStringLiteral("-2.25"));
    j.txtDesvio[0][2]->setText(QStringLiteral("abc"));
    j.txtDesvio[5][0]->setText(QStringLiteral("10"));
    j.txtDesvio[5][2]->setText(QStringLiteral("0,125"));
    escolherTexto(j.cmbFiltro[0], QStringLiteral("Osso"));
    escolherTexto(j.cmbFiltro[1], QStringLiteral("Filtro_com_nome_longo"));
    j.cmbGrupo->setCurrentIndex(2);
    pressionar(j.btnCor);
    EXPECT_EQ(j.btnCor->styleSheet(), QStringLiteral("background-color: rgb(10, 20, 30)"));
    pressionar(j.btnSalvar);

    Imagem p(kRegistro);
    // Text fields follow each other without gaps: name from 4, abbreviation from 54, description
    // from 64, ending where the sequence starts at 564. Deviations are rows of three doubles, 24
    // bytes a row from 704, so txtDesvio[5][2] lies at 704 + 120 + 16 = 840, the last one before
    // the colour at 848.
    p.i32(0, 9)
        .bytes(4, cabeNoCampo(nome, 50))
        .bytes(54, "<S&\"\xc3\xa9>xy")
        .bytes(64, cabeNoCampo(descricaoHostil(), 500))
        .i32(564, 3)
        .bytes(592, "Osso")
        .bytes(612, "Filtro_com_nome_lon")
        .bytes(656, "Linha Paralela Move")
        .i32(676, 6)
        .i32(680, 5)
        .i32(684, 8)
        .f64(704, 1.5)
        .f64(712, -2.25)
        .f64(704 + 5 * 24, 10)
        .f64(704 + 5 * 24 + 16, 0.125)
        .i32(848, 1)  // RGB, then alpha, red, green, blue as 8-bit x 257, a zero word and two zero bytes
        .bytes(852, QByteArray::fromHex("ffff0a0a14141e1e"))
        .i32(884, 2);
    EXPECT_EQ(cabeNoCampo(nome, 50).size(), 48);
    const QByteArray gravado = lerBytes(arquivo(9));
    ASSERT_EQ(gravado.size(), kRegistro);
    // The whole record is compared, so a stray byte after a text's end or in padding fails the
    // test as much as a wrong value does.
    EXPECT_EQ(gravado, p.b);

    // The copy repeats the texts as cut for the record, not as typed. It has no element for the
    // deviations or the colour, and an empty filter is written as an opening and a closing tag.
    const QStringList linhas = {
        "<?xml version=\"1.0\"?>",
        "<CPontos xmlns:xsi=\"?\" xmlns:xsd=\"?\">",
        "    <id>9</id>",
        "    <nome>" + xml(cabeNoCampo(nome, 50)) + "</nome>",
        "    <sigla>&lt;S&amp;&quot;\xc3\xa9&gt;xy</sigla>",
        "    <descricao>" + xml(cabeNoCampo(descricaoHostil(), 500)) + "</descricao>",
        "    <sequencia>3</sequencia>",
        "    <x>0</x>",
        "    <y>0</y>",
        "    <z>0</z>",
        "    <filtro1>Osso</filtro1>",
        "    <filtro2>Filtro_com_nome_lon</filtro2>",
        "    <filtro3></filtro3>",
        "    <tipo>0</tipo>",
        "    <ferramenta>Linha Paralela Move</ferramenta>",
        "    <pontoF1>6</pontoF1>",
        "    <pontoF2>5</pontoF2>",
        "    <pontoF3>8</pontoF3>",
        "    <pontoF4>0</pontoF4>",
        "    <pontoF5>0</pontoF5>",
        "    <pontoF6>0</pontoF6>",
        "    <aux1>0</aux1>",
        "    <aux2>0</aux2>",
        "    <tipoCalculo>0</tipoCalculo>",
        "    <grupo>2</grupo>",
        "    <aux3>0</aux3>",
        "</CPontos>",
    };
    // Lines end in CR LF, the last one included.
    EXPECT_EQ(QString::fromUtf8(lerBytes(arquivo(9, ".xml"))), linhas.join(QStringLiteral("\r\n")) + "\r\n");

    // Saved as new: the lists are refilled and the list reloaded, its first
    // point shown; the "cef" point is listed with the others.
    EXPECT_FALSE(j.novoRegistro());
    // Point 8 is missing because its kind is 1; the list shows landmarks, while the reference
    // boxes offer points of every kind.
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({5, 6, 9}));
    EXPECT_EQ(j.txtId->text(), QStringLiteral("5"));
    EXPECT_TRUE(textosCombo(j.cmbPonto[3]).contains(QString::fromUtf8(cabeNoCampo(nome, 50))));
    EXPECT_EQ(j.lblMsg->text(), QStringLiteral("Registro salvo com sucesso!"));
    ASSERT_EQ(e.ouvinte.baloes.size(), 1);
    EXPECT_EQ(e.ouvinte.baloes[0].titulo, QStringLiteral("Pontos"));
    EXPECT_EQ(e.ouvinte.baloes[0].chave, QStringLiteral("ltr.registroSalvo"));
    EXPECT_TRUE(e.caixas().isEmpty());
    // The open study's table holds the saved point, not the one shown since.
    const Ponto* noEstudo = buscarPorIdLista(estudo.dados->pontos()->lista, 9);
    ASSERT_TRUE(noEstudo);
    // By now the form shows point 5, so a save that published the record on screen after the
    // reload would put the wrong bytes here.
    EXPECT_EQ(noEstudo->paraBytes(), p.b);
    salvarTela(&j, QStringLiteral("pontos-cadastro.png"));

    // Shown again from the list: every control as saved, the cut tool and
    // filter selected again.
    j.tabWidget->setCurrentWidget(j.tab_2);
    // Rows count from 0, so row 2 of 5, 6, 9 is the point just saved.
    duploCliqueLinha(j.tableView, 2);
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    ASSERT_EQ(j.txtId->text(), QStringLiteral("9"));
    EXPECT_EQ(j.cmbFerramentas->currentText(), QStringLiteral("Linha Paralela Movel"));
    EXPECT_EQ(j.cmbFiltro[1]->currentText(), QStringLiteral("Filtro_com_nome_longo"));
    EXPECT_EQ(j.cmbFiltro[2]->currentIndex(), 0);
    EXPECT_EQ(j.cmbGrupo->currentText(), QStringLiteral("cef"));
    EXPECT_EQ(j.txtDesvio[0][0]->text(), QStringLiteral("1,5"));
    EXPECT_EQ(j.txtDesvio[0][2]->text(), QStringLiteral("0"));
    EXPECT_EQ(j.txtDesvio[5][2]->text(), QStringLiteral("0,125"));
    EXPECT_EQ(j.cmbPonto[2]->currentData().toInt(), 8);
    EXPECT_EQ(j.txtSigla->text(), QString::fromUtf8("<S&\"é>xy"));
    EXPECT_EQ(j.btnCor->styleSheet(), QStringLiteral("background-color: rgb(10, 20, 30)"));
    j.tabWidget->setCurrentWidget(j.tab_3);
    salvarTela(&j, QStringLiteral("pontos-ferramentas.png"));
    j.tabWidget->setCurrentWidget(j.tabCadastro);

    // A second save of the same point: the same bytes, the study's entry
    // replaced by it, once.
    pressionar(j.btnSalvar);
    EXPECT_EQ(lerBytes(arquivo(9)), p.b);
    EXPECT_EQ(estudo.dados->pontos()->lista.count(j.ponto()), 1);
    EXPECT_EQ(e.ouvinte.baloes.size(), 2);
}

// Without any point the window opens as if "new" had been pressed: the highest id and the count
// are both 0, and each gives 1.
TEST(EditorPontos, AnEmptyFolderProposesIdOneAndSequenceOneOnTheFirstGroup) {
    Editor e;
    CfrmPontos& j = *e.j;
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    EXPECT_EQ(j.txtSequencia->text(), QStringLiteral("1"));
    EXPECT_EQ(j.cmbGrupo->currentIndex(), 0);
    EXPECT_EQ(j.cmbGrupo->currentText(), QStringLiteral("SEG"));
    EXPECT_EQ(j.btnCor->styleSheet(), QStringLiteral("background-color: rgb(0, 0, 0)"));
    EXPECT_EQ(j.cmbFerramentas->currentIndex(), 0);
    // A cancelled colour dialog keeps the colour shown.
    e.cor = QColor();
    pressionar(j.btnCor);
    EXPECT_EQ(j.btnCor->styleSheet(), QStringLiteral("background-color: rgb(0, 0, 0)"));
    // Asking again proposes the same id: nothing was written.
    pressionar(j.btnNovo);
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    j.txtNome->setText(QStringLiteral("Primeiro"));
    pressionar(j.btnSalvar);
    const QByteArray b = lerBytes(arquivo(1));
    ASSERT_EQ(b.size(), kRegistro);
    EXPECT_EQ(i32(b, 0), 1);
    EXPECT_EQ(i32(b, 564), 1);
    EXPECT_EQ(i32(b, 884), 0);
    EXPECT_EQ(b.mid(848, 16), QByteArray::fromHex("01000000ffff000000000000"
                                                  "00000000"))
        << "black, as the button showed";
    EXPECT_TRUE(QFileInfo::exists(arquivo(1, ".xml")));
    EXPECT_TRUE(e.caixas().isEmpty());
    // The success label and the balloon are independent: the label appears after a save with or
    // without a study.
    EXPECT_TRUE(e.ouvinte.baloes.isEmpty()) << "no study open: no balloon";
    EXPECT_EQ(j.lblMsg->text(), QStringLiteral("Registro salvo com sucesso!"));
}

TEST(EditorPontos, NewCountsEveryKindForTheIdAndTheListedPointsForTheSequence) {
    Editor e(false);
    for (int id : {4, 7, 9}) gravarPonto(id, QStringLiteral("Ponto %1").arg(id), 0, 0, id);
    gravarPonto(12, QStringLiteral("Calculado"), 1);
    // The kind is negative and the sequence large on purpose. The point counts as listed, and the
    // next sequence must be 4 + 1 = 5, not 51, since rows are counted and the highest sequence is
    // ignored.
    gravarPonto(15, QStringLiteral("Negativo"), -1, 2, 50);
    e.abrirEditor();
    CfrmPontos& j = *e.j;
    // A negative kind is listed with the landmarks; the calculated point is not.
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({4, 7, 9, 15}));
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("16"));
    EXPECT_EQ(j.txtSequencia->text(), QStringLiteral("5"));
    // The file vanishes without the window being told. The next press gives 12 + 1 = 13 and 3 + 1
    // = 4, which shows that both numbers are worked out afresh from the folder and not from the
    // rows loaded earlier.
    QFile::remove(arquivo(15));
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("13")) << "a calculated point 12 makes the next id 13";
    EXPECT_EQ(j.txtSequencia->text(), QStringLiteral("4"));
}

TEST(EditorPontos, RenumberingFollowsTheIdsAndWritesOnlyTheRecords) {
    Editor e(false);
    // Files are written out of id order, with sequences and groups that suggest other orders, so
    // that only sorting by id explains the result.
    gravarPonto(3, QStringLiteral("Tres"), 0, 0, 5);
    gravarPonto(1, QStringLiteral("Um"), 0, 2, 30);
    gravarPonto(2, QStringLiteral("Dois"), 0, 1, 7);
    gravarPonto(8, QStringLiteral("Calculado"), 1, 0, 99);
    e.abrirEditor();
    CfrmPontos& j = *e.j;
    j.tabWidget->setCurrentWidget(j.tab_3);
    pressionar(j.btnCorrigirSeq);
    // Position n, counted from 0, receives 10 x n + 1, which leaves gaps for later insertions: 1,
    // 11, 21. The calculated point is not in the list and keeps 99.
    for (const auto& [id, sequencia] : {std::pair<int, int>{1, 1}, {2, 11}, {3, 21}, {8, 99}})
        EXPECT_EQ(i32(lerBytes(arquivo(id)), 564), sequencia) << id;
    for (int id : {1, 2, 3}) EXPECT_FALSE(QFileInfo::exists(arquivo(id, ".xml"))) << "no XML copy";
    EXPECT_TRUE(e.caixas().isEmpty());
    EXPECT_TRUE(e.ouvinte.baloes.isEmpty());
    j.tabWidget->setCurrentWidget(j.tabCadastro);
    pressionar(j.btnNovo);
    // A new point still takes the number of rows plus one, 3 + 1, although the renumbered
    // sequences already reach 21.
    EXPECT_EQ(j.txtSequencia->text(), QStringLiteral("4"));
    j.tabWidget->setCurrentWidget(j.tab_3);

    // Files that cannot be written: one message lists them, the files and
    // the records keep their sequences.
    const QByteArray antes = lerBytes(arquivo(2));
    // The records in memory are given values that differ from the files (101, 102, 103). After the
    // failure these must come back, so neither the computed sequences nor a reload from disk would
    // pass.
    for (Ponto* p : j.listaTrabalho()->lista) p->sequencia = 100 + p->id;
    {
        // A limit of 64 bytes is far below the 928 of a record, so every write fails. It is
        // confined to this block, and the checks that follow run without it.
        LimiteGravacao limite(64);
        pressionar(j.btnCorrigirSeq);
    }
    EXPECT_EQ(lerBytes(arquivo(2)), antes);
    ASSERT_EQ(e.caixas().size(), 1);
    for (int id : {1, 2, 3})
        EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("%1.pto").arg(id))) << e.caixas()[0].toStdString();
    for (const Ponto* p : j.listaTrabalho()->lista) EXPECT_EQ(p->sequencia, 100 + p->id);
}

TEST(EditorPontos, ReferencesToolsAndFiltersThatMatchNothing) {
    Editor e(false);
    gravarPonto(1, QStringLiteral("Um"));
    Imagem p(kRegistro);
    // Every stored link here leads nowhere: reference 77, the tool, the filter and, below, group 9
    // have no matching item in the form.
    p.i32(0, 2).bytes(4, "Dois").i32(564, 2).i32(676, 77).bytes(656, "Ferramenta antiga").bytes(592, "Apagado");
    p.i32(884, 9);  // no such group
    gravarBytes(arquivo(2), p.b);
    e.abrirEditor();
    CfrmPontos& j = *e.j;
    // These are chosen before the point is opened, so the form has a visible earlier state that
    // shows whether an unmatched value clears a box or leaves it alone.
    escolherTexto(j.cmbFerramentas, QStringLiteral("Circulo"));
    escolherTexto(j.cmbFiltro[0], QStringLiteral("Osso"));
    j.tabWidget->setCurrentWidget(j.tab_2);
    duploCliqueLinha(j.tableView, 1);
    ASSERT_EQ(j.txtId->text(), QStringLiteral("2"));
    EXPECT_EQ(j.cmbPonto[0]->currentIndex(), -1) << "a point that no longer exists selects nothing";
    EXPECT_EQ(j.cmbFerramentas->currentText(), QStringLiteral("Circulo")) << "no match keeps the item";
    EXPECT_EQ(j.cmbFiltro[0]->currentText(), QStringLiteral("Osso"));
    EXPECT_EQ(j.cmbGrupo->currentIndex(), -1);
    pressionar(j.btnSalvar);
    const QByteArray b = lerBytes(arquivo(2));
    // What is saved follows the boxes. The reference box has no selection and stores 0, and the
    // tool and filter boxes still hold "Circulo" and "Osso", which replace the unmatched texts.
    // The group is the exception: without a selection the record's own 9 stays.
    EXPECT_EQ(i32(b, 676), 0);
    EXPECT_EQ(b.mid(656, 20), QByteArray("Circulo").leftJustified(20, '\0'));
    EXPECT_EQ(b.mid(592, 20), QByteArray("Osso").leftJustified(20, '\0'));
    EXPECT_EQ(i32(b, 884), 9) << "a group the list does not hold is kept";
    EXPECT_DOUBLE_EQ(f64(b, 704), 0);
}

TEST(EditorPontos, TheFilterListsComeFromTheFolderWhateverItsCase) {
    Editor e(false);
    // The folder under another spelling.
    ASSERT_TRUE(QDir(caminhoDados(QString())).rename(QStringLiteral("Filtros"), QStringLiteral("FILTROS")));
    e.abrirEditor();
    CfrmPontos& j = *e.j;
    // ".flt" files first, then ".f3d", each ignoring case, extensions dropped.
    const QStringList esperado = {"", "dente", "Filtro_com_nome_longo", "Osso", "Ar", "pele"};
    for (QComboBox* c : j.cmbFiltro) EXPECT_EQ(textosCombo(c), esperado) << c->objectName().toStdString();
    EXPECT_EQ(j.cmbFiltro[0]->iconSize(), QSize(60, 60));
    // Item 0 is the empty one, so item 3 is "Osso", item 5 "pele" and item 1 "dente". The picture
    // is found although its extension is in capitals.
    EXPECT_FALSE(j.cmbFiltro[0]->itemIcon(3).isNull()) << "Osso.BMP";
    EXPECT_TRUE(j.cmbFiltro[0]->itemIcon(5).isNull()) << "a damaged picture gives no icon";
    EXPECT_TRUE(j.cmbFiltro[0]->itemIcon(1).isNull()) << "no picture";
}

TEST(EditorPontos, SearchDoubleClickAndDeleteActOnTheRowSeen) {
    Editor e(false);
    gravarPonto(1, QStringLiteral("Sela"), 0, 0, 1);
    gravarPonto(2, QString::fromUtf8("SELA túrcica"), 0, 2, 2);
    gravarPonto(3, QStringLiteral("Nasio"), 0, 0, 3);
    gravarPonto(10, QStringLiteral("Calculado sela"), 1, 0, 4);
    e.abrirEditor();
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    // Taken before anything is deleted, so the check below compares the study with itself and does
    // not depend on how many points it loads.
    const int noEstudo = estudo.dados->pontos()->lista.size();
    CfrmPontos& j = *e.j;
    j.tabWidget->setCurrentWidget(j.tab_2);
    // The calculated point's name also contains "sela", so the result shows that the kind is
    // filtered as well as the text.
    j.txtBusca->setText(QStringLiteral("sela"));
    pressionar(j.btnBusca);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({1, 2})) << "landmarks only, any case";
    j.txtBusca->setText(QStringLiteral("3"));
    // Return in the search box does the same as the button.
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({3}));
    duploCliqueLinha(j.tableView, 0);
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Nasio"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);

    // Renumbering after a search acts on the matches.
    j.tabWidget->setCurrentWidget(j.tab_2);
    j.txtBusca->setText(QStringLiteral("sela"));
    pressionar(j.btnBusca);
    j.tabWidget->setCurrentWidget(j.tab_3);
    // Only points 1 and 2 are loaded now, so they get 1 and 11. Over the full list point 3 would
    // have become 21.
    pressionar(j.btnCorrigirSeq);
    EXPECT_EQ(i32(lerBytes(arquivo(1)), 564), 1);
    EXPECT_EQ(i32(lerBytes(arquivo(2)), 564), 11);
    EXPECT_EQ(i32(lerBytes(arquivo(3)), 564), 3) << "not among the matches";

    // "Excluir" on the row seen removes its record, not its XML copy.
    gravarBytes(arquivo(2, ".xml"), "<CPontos/>");
    j.tabWidget->setCurrentWidget(j.tab_2);
    const QStringList oferecidas = excluirPeloMenu(e.r, j.tableView, 1);
    EXPECT_EQ(oferecidas, QStringList({"Excluir"}));
    EXPECT_FALSE(QFileInfo::exists(arquivo(2)));
    EXPECT_TRUE(QFileInfo::exists(arquivo(2, ".xml")));
    EXPECT_TRUE(e.caixas().isEmpty()) << "no question, no message";
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({1})) << "the search is kept";
    EXPECT_EQ(estudo.dados->pontos()->lista.size(), noEstudo) << "the study keeps its points";
    j.txtBusca->clear();
    pressionar(j.btnBusca);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({1, 3}));

    // A record file that cannot be removed (a folder at its path) is told.
    ASSERT_TRUE(QDir().mkpath(arquivo(20)));
    // The view does not own its model, so the old one is detached and the new one gets the window
    // as parent, which frees it. The list is filled before the model is attached, so the view
    // reads the right row count without a reset signal.
    j.tableView->setModel(nullptr);
    auto* modelo = new CPontosPST(&j);
    auto* p = new Ponto();
    p->id = 20;
    modelo->lista = {p};
    j.tableView->setModel(modelo);
    excluirPeloMenu(e.r, j.tableView, 0);
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QString::fromUtf8("não foi excluído"))) << e.caixas()[0].toStdString();
    salvarTela(&j, QStringLiteral("pontos-lista.png"));
}

TEST(EditorPontos, ASavedPointReplacesTheStudysEntryWithItsId) {
    Editor e(false);
    gravarPonto(5, QStringLiteral("Sela"), 0, 0, 1);
    e.abrirEditor();
    // The study loads its points when it is created, so point 5 must already be on disk here;
    // otherwise the table would have no entry to replace.
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    QList<Ponto*>& tabela = estudo.dados->pontos()->lista;
    const int indice = tabela.indexOf(buscarPorIdLista(tabela, 5));
    ASSERT_GE(indice, 0);
    const int tamanho = tabela.size();
    CfrmPontos& j = *e.j;
    ASSERT_EQ(j.txtId->text(), QStringLiteral("5"));
    ASSERT_NE(tabela[indice], j.ponto()) << "the study read its own";
    j.txtNome->setText(QStringLiteral("Sela turcica"));
    pressionar(j.btnSalvar);
    EXPECT_EQ(tabela.size(), tamanho);
    // The entry is replaced in place, at the same index and without growing the table. From here
    // the study and the editor share one record object, so a change to j.ponto() is seen by the
    // study at once.
    EXPECT_EQ(tabela[indice], j.ponto());
    EXPECT_EQ(ozra::binario::textoCampo(tabela[indice]->nome, Codificacao::Utf8), QStringLiteral("Sela turcica"));
}

TEST(EditorPontos, AFailedWriteIsToldAndLeavesTheOldFiles) {
    Editor e(false);
    gravarPonto(5, QStringLiteral("Original"), 0, 0, 1);
    e.abrirEditor();
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    CfrmPontos& j = *e.j;
    // This first save creates the XML copy and makes the study share the editor's record, so the
    // failure below has an old copy to preserve and a shared record to restore.
    pressionar(j.btnSalvar);
    const QByteArray antes = lerBytes(arquivo(5));
    const QByteArray xmlAntes = lerBytes(arquivo(5, ".xml"));
    ASSERT_EQ(antes.size(), kRegistro);
    const QList<Ponto*> tabelaEstudo = estudo.dados->pontos()->lista;
    const int sucessos = e.sucessos();

    j.txtNome->setText(QStringLiteral("Alterado"));
    j.txtSequencia->setText(QStringLiteral("77"));
    {
        LimiteGravacao limite(64);
        pressionar(j.btnSalvar);
    }
    EXPECT_EQ(lerBytes(arquivo(5)), antes) << "the old file stays byte-identical";
    EXPECT_EQ(lerBytes(arquivo(5, ".xml")), xmlAntes);
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("não foi gravado"))) << e.caixas()[0].toStdString();
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("5.pto")));
    EXPECT_EQ(e.sucessos(), sucessos);
    // The label still carried the message of the first save; a failed save has to clear it.
    EXPECT_TRUE(j.lblMsg->text().isEmpty());
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Alterado")) << "the form keeps what was typed";
    EXPECT_EQ(ozra::binario::textoCampo(j.ponto()->nome, Codificacao::Utf8), QStringLiteral("Original"))
        << "the shared record is taken back";
    // Compares the pointers, so the same objects must be in the same places.
    EXPECT_EQ(estudo.dados->pontos()->lista, tabelaEstudo);

    // Only the XML copy fails (the record fits below the limit, the copy of
    // a long description does not): told, the record saved, no success.
    j.txtDescricao->setPlainText(QString(499, QLatin1Char('d')));
    {
        LimiteGravacao limite(kRegistro + 100);
        pressionar(j.btnSalvar);
    }
    // The sequence typed before the first failure is still in the form and now reaches the disk.
    // The record does not depend on the copy: it stays saved although the copy failed.
    EXPECT_EQ(i32(lerBytes(arquivo(5)), 564), 77);
    EXPECT_EQ(lerBytes(arquivo(5, ".xml")), xmlAntes);
    ASSERT_EQ(e.caixas().size(), 2);
    EXPECT_TRUE(e.caixas()[1].contains(QStringLiteral("5.xml"))) << e.caixas()[1].toStdString();
    EXPECT_EQ(e.sucessos(), sucessos);
    EXPECT_TRUE(buscarPorIdLista(estudo.dados->pontos()->lista, 5) == j.ponto()) << "the study has what is stored";
}

TEST(EditorPontos, UnderAnEnglishInterfaceTheToolIsStoredInEnglishAndFoundAgain) {
    Editor e(false);
    // The language is read while the window is built, so it has to be set before abrirEditor().
    e.c->idioma = QStringLiteral("en-US");
    e.abrirEditor();
    CfrmPontos& j = *e.j;
    EXPECT_EQ(j.btnNovo->text(), QStringLiteral("New"));
    EXPECT_EQ(j.btnBusca->text(), QStringLiteral("Search"));
    EXPECT_EQ(j.tabWidget->tabText(2), QStringLiteral("Tools"));
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("label_3"))->text(), QStringLiteral("Description:"));
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("label_5"))->text(), QStringLiteral("Tools:"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Pontos"));
    EXPECT_EQ(j.tableView->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(textosCombo(j.cmbFerramentas),
              QStringList({"", "Bisector", "Bisector 4 Points", "45 Degree Bisector", "Circle", "Median Line",
                           "Parallel Line", "Movable Parallel Line", "Horiz. Perp. Line", "Perpendicular Line",
                           "Half Moon", "Caliper", "Line", "Continuous Line", "Movable Line", "Xi"}));
    j.txtNome->setText(QStringLiteral("Point"));
    escolherTexto(j.cmbFerramentas, QStringLiteral("Movable Parallel Line"));
    pressionar(j.btnSalvar);
    // 21 letters cut to 19. The cut text still matches just one item of the English list, so the
    // search by beginning is unambiguous.
    EXPECT_EQ(lerBytes(arquivo(1)).mid(656, 20), QByteArray("Movable Parallel Li").leftJustified(20, '\0'));
    // Clearing the box first means the tool shown at the end can only have come from the record.
    j.cmbFerramentas->setCurrentIndex(0);
    j.tabWidget->setCurrentWidget(j.tab_2);
    pressionar(j.btnBusca);
    duploCliqueLinha(j.tableView, 0);
    EXPECT_EQ(j.cmbFerramentas->currentText(), QStringLiteral("Movable Parallel Line"));
    EXPECT_EQ(j.lblMsg->text(), QString());
}

TEST(EditorPontos, TheCalculatedPointsButtonOpensTheRegisteredEditorOverThisOne) {
    Editor e;
    CfrmPontos& j = *e.j;
    EXPECT_EQ(j.btnCalculado->text(), QStringLiteral("Calculados\n   x  +\n  %  -"));
    // A copy of the whole table of openers, put back at the end. The opener installed below
    // captures local lists by reference and must not stay registered after the test.
    const AbridoresJanelas antes = abridoresJanelas();
    abridoresJanelas().editorPontosCalculados = nullptr;
    pressionar(j.btnCalculado);
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QString::fromUtf8("não está disponível"))) << e.caixas()[0].toStdString();

    QList<QWidget*> pais;
    // A QPointer turns null when its window is destroyed, so the check below notices if the second
    // press closed the first window.
    QList<QPointer<QWidget>> abertas;
    abridoresJanelas().editorPontosCalculados = [&](QWidget* pai) -> QWidget* {
        pais << pai;
        abertas << new QWidget(pai, Qt::Window);
        return abertas.last();
    };
    pressionar(j.btnCalculado);
    pressionar(j.btnCalculado);
    ASSERT_EQ(pais, QList<QWidget*>({&j, &j})) << "every press opens another, over this editor";
    ASSERT_EQ(abertas.size(), 2);
    EXPECT_NE(abertas[0], abertas[1]);
    for (const QPointer<QWidget>& w : abertas) {
        ASSERT_TRUE(w);
        // The opener only creates and returns the window, so it is the editor that must show it.
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(e.caixas().size(), 1);
    abridoresJanelas() = antes;
}

// A filter the program ships reads under its name in the interface's
// language (the filters folder's names file); the record stores its file
// name whichever language saved it, and the point opened again under the
// other language shows that file again.
TEST(EditorPontos, AShippedFilterShowsItsNameInTheLanguageAndTheRecordKeepsItsFile) {
    const struct {
        const char* idioma;
        const char* outro;
        const char* nome;
        const char* nomeOutro;
    } casos[] = {{"pt-BR", "en-US", "Osso denso", "Dense bone"}, {"en-US", "pt-BR", "Dense bone", "Osso denso"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        // Starts each pass without points, so the saved point gets id 1 both times and arquivo(1)
        // is the right file.
        QDir(caminhoDados(QStringLiteral("Pontos"))).removeRecursively();
        Editor e(false);
        // Keys match file names without regard to case and each value holds the Portuguese and the
        // English name, split by "||". Order still follows the file name: "Dense bone" stays after
        // "Filtro_com_nome_longo", in the place of "Osso", although it would sort before "dente".
        gravarBytes(caminhoDados(QStringLiteral("Filtros/nomes.json")),
                    "{\"osso\": \"Osso denso||Dense bone\", \"ar\": \"\"}");
        e.c->idioma = QLatin1String(c.idioma);
        e.abrirEditor();
        CfrmPontos& j = *e.j;
        // A name the file does not give, or gives empty, is the file's name.
        EXPECT_EQ(textosCombo(j.cmbFiltro[0]),
                  QStringList({"", "dente", "Filtro_com_nome_longo", QLatin1String(c.nome), "Ar", "pele"}));
        j.txtNome->setText(QStringLiteral("Ponto"));
        escolherTexto(j.cmbFiltro[0], QLatin1String(c.nome));
        // The middle box is left empty on purpose: the third filter must go to its own place at
        // 632 and come back in the third box, not move up.
        escolherTexto(j.cmbFiltro[2], QStringLiteral("dente"));
        pressionar(j.btnSalvar);
        const QByteArray r = lerBytes(arquivo(1));
        ASSERT_EQ(r.size(), kRegistro);
        EXPECT_EQ(r.mid(592, 20), QByteArray("Osso").leftJustified(20, '\0'));
        EXPECT_EQ(r.mid(632, 20), QByteArray("dente").leftJustified(20, '\0'));

        // The first window is destroyed before the language changes, so the second is built
        // entirely under the other language and knows the point only from its file.
        e.j.reset();
        e.c->idioma = QLatin1String(c.outro);
        e.abrirEditor();
        CfrmPontos& k = *e.j;
        k.tabWidget->setCurrentWidget(k.tab_2);
        pressionar(k.btnBusca);
        duploCliqueLinha(k.tableView, 0);
        EXPECT_EQ(k.cmbFiltro[0]->currentText(), QLatin1String(c.nomeOutro));
        EXPECT_EQ(k.cmbFiltro[1]->currentIndex(), 0);
        EXPECT_EQ(k.cmbFiltro[2]->currentText(), QStringLiteral("dente"));
    }
}
