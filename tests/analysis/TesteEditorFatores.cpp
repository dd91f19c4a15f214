// The factor editor, driven through its buttons, lists, header and menu as a
// user does: each factor file ("Fatores/<id>.ftr", 728 bytes) is compared
// byte for byte with an image the test lays out from the record's offsets,
// with hostile texts; the inputs each calculation type shows, the sorted
// delete, the search, the export for the AI, and writes made to fail, which
// leave the old file, the open study's table and the form as they were.
#include "ApoioEditores.h"

#include "analysis/CfrmFatores.h"
#include "analysis/CfrmFatoresNormalidade.h"
#include "app/CamposFixos.h"
#include "app/ui/EscolhaCor.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/FatorNormalidade.h"
#include "stores/ListagemPastas.h"
#include "stores/Ponto.h"
#include "support/LimiteGravacao.h"
#include "support/estudo/EstudoFalso.h"
#include "support/estudo/RegistrosAnalise.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {

// Runs a real factor window against a data folder on disk and checks what each user action leaves
// behind. The helpers write factor, point and normal-range files, and the Editor fixture supplies
// the environment and holds the window. The window shows the records it finds when it opens, so a
// test that needs a catalogue builds Editor(false), writes the files and then calls abrirEditor().
// Results are read from the files, from the form and its table model, and, once a fake study is
// published through volumeAtual, from that study's lists. Balloons and message boxes add up during
// a test, so later expected counts include earlier ones.
constexpr int kFator = 728;

QString arquivoFtr(int id) {
    return caminhoDados(QStringLiteral("Fatores/%1.ftr").arg(id));
}

/// A factor file as the store writes it, for the catalogue on disk.
void gravarFator(int id, int tipoCalculo, const QString& nome, int tipo = 0) {
    // Fields not set here keep the record's defaults. The tests therefore tell factors apart by
    // id, calculation type and name, and the type also decides the order of the unsorted list.
    CPontoCalculado f;
    f.id = id;
    f.tipoCalculo = tipoCalculo;
    f.tipo = tipo;
    ozra::binario::definirCampo(f.nome, nome, Codificacao::Utf8);
    gravarBytes(arquivoFtr(id), f.paraBytes());
}

// The point goes through the store rather than straight to disk as the factors do. ASSERT_TRUE in
// a void helper leaves the helper alone: the calling test carries on after a failed save, though
// it is marked as failed.
void gravarMarco(int id, const QString& nome) {
    std::unique_ptr<Ponto> p(novoMarco(id, QStringLiteral("P%1").arg(id)));
    ozra::binario::definirCampo(p->nome, nome, Codificacao::Utf8);
    ASSERT_TRUE(CPontosPST::salvarPonto(QStringLiteral("%1.pto").arg(id), *p, true));
}

// Variation, normal value and final age are the same in every file written here. What a test can
// vary is the factor the range belongs to, its sex, its description and its two limits.
void gravarNormalidade(int id, int fator, const QString& sexo, const QString& descricao, double de, double ate) {
    FatorNormalidade n;
    n.id = id;
    n.fator = fator;
    ozra::binario::definirCampo(n.sexo, sexo, Codificacao::Utf8);
    ozra::binario::definirCampo(n.descricao, descricao, Codificacao::Utf8);
    ozra::binario::definirCampo(n.variacao, QStringLiteral("+-2"), Codificacao::Utf8);
    ozra::binario::definirCampo(n.normal, QStringLiteral("82"), Codificacao::Utf8);
    n.valorInicio = de;
    n.valorFim = ate;
    n.idadeFim = 99;
    gravarBytes(caminhoDados(QStringLiteral("FatoresNormalidade/%1.ftn").arg(id)), n.paraBytes());
}

/// The factor editor, shown.
struct Editor : AmbienteEditores {
    // Null until abrirEditor() runs, so a test that passes false must not dereference it earlier.
    // As a member of the derived struct, the window is destroyed before the AmbienteEditores base
    // it runs in.
    std::unique_ptr<CfrmFatores> j;
    // The chooser that was in force before the test. The replacement outlives a single window, so
    // the destructor puts this one back; otherwise later tests in the same process would get the
    // fixed colour.
    EscolhaCor corAntes;
    explicit Editor(bool abrir = true) {
        // A click on the colour button gets this answer at once instead of waiting for a user. The
        // three components differ, so a swap of red, green and blue would show in the saved bytes.
        corAntes = definirEscolhaCor([](const QColor&, QWidget*) { return QColor(10, 20, 30); });
        if (abrir) abrirEditor();
    }
    ~Editor() { definirEscolhaCor(corAntes); }
    // Kept apart from the constructor because ASSERT_TRUE expands to a return with an expression,
    // which a constructor does not allow. The wait matters: clicks and geometry checks need a
    // window that is really on screen.
    void abrirEditor() {
        j = std::make_unique<CfrmFatores>();
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    }
    // Adds one for each balloon with exactly this text, over the whole life of the fixture. Two
    // saves in one test give 2, and a failed save must leave the count unchanged.
    int sucessos() const {
        int n = 0;
        for (const auto& b : ouvinte.baloes) n += b.mensagem == QLatin1String("Registro salvo com sucesso!");
        return n;
    }
};

// Low byte first: 0x1234 becomes 34 12. The cast to char keeps the bit pattern, also for bytes
// above 127.
QByteArray u16(std::uint16_t v) {
    return QByteArray(1, char(v & 0xff)) + QByteArray(1, char(v >> 8));
}

/// A click on a header section of the list, as the user sorts by it.
void clicarCabecalho(QTableView* tabela, int secao) {
    // The section position is relative to the header's viewport, so the click is sent there and
    // not to the header itself. The middle of the section is used because a press near its edge
    // would start a resize: a section at 100 that is 80 wide is clicked at 140.
    QHeaderView* h = tabela->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(secao) + h->sectionSize(secao) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

}  // namespace

TEST(EditorFatores, AnEmptyFolderShowsIdOneAndANewRecordSavedTwiceWritesOneFile) {
    Editor e;
    CfrmFatores& j = *e.j;
    EXPECT_EQ(j.objectName(), QStringLiteral("frmFatores"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Fatores"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    EXPECT_EQ(j.txtSequencia->text(), QStringLiteral("1"));
    EXPECT_FALSE(j.emModoSelecao());
    // The lists: the empty entry only; the three fixed lists in Portuguese.
    EXPECT_EQ(textosCombo(j.cmbPonto[0]), QStringList({""}));
    EXPECT_EQ(textosCombo(j.cmbTipo),
              QStringList({"Fator", QString::fromUtf8("Gráfico"), QString::fromUtf8("Gráfico 3d")}));
    // The index in this list is the value stored as the calculation type; the next test picks 29
    // and finds 29 at offset 60. A reserved entry must therefore keep its place, since removing
    // entry 3 would shift the meaning of every later index in stored files.
    EXPECT_EQ(j.cmbTipoCalculo->count(), 45);
    EXPECT_EQ(j.cmbTipoCalculo->itemText(3), QStringLiteral("Reservado (G)"));
    EXPECT_EQ(j.cmbEstilo->itemText(4), QString::fromUtf8("Traço Ponto Ponto"));

    j.txtNome->setText(QStringLiteral("Primeiro"));
    pressionar(j.btnSalvar);
    j.txtNome->setText(QStringLiteral("Primeiro outra vez"));
    pressionar(j.btnSalvar);
    // The pattern is "*" and not "*.ftr", so a leftover under another extension would also fail
    // the check. One file after two saves shows that the second save kept id 1 instead of taking a
    // new one.
    EXPECT_EQ(listarArquivos(caminhoDados(QStringLiteral("Fatores")), QStringLiteral("*")), QStringList({"1.ftr"}));
    std::unique_ptr<CPontoCalculado> lido(CFatoresPST::lerFator(QStringLiteral("1.ftr"), true));
    EXPECT_EQ(lido->textoNome(), QStringLiteral("Primeiro outra vez"));
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1}));
    EXPECT_EQ(e.sucessos(), 2);
    EXPECT_EQ(e.ouvinte.baloes.last().titulo, QStringLiteral("Fatores"));
    EXPECT_EQ(e.ouvinte.baloes.last().chave, QStringLiteral("ltr.registroSalvo"));
    // "Novo" proposes the next id and writes nothing.
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("2"));
    EXPECT_EQ(j.txtSequencia->text(), QStringLiteral("2"));
    EXPECT_TRUE(j.txtNome->text().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(arquivoFtr(2)));
}

TEST(EditorFatores, NewThenSaveWritesTheFactorFileByteForByte) {
    Editor e(false);  // the data folder, before the catalogue is written
    gravarMarco(5, QStringLiteral("Sela"));
    gravarMarco(6, QStringLiteral("Násio"));
    gravarMarco(7, QString::fromUtf8("Ápice & <C>"));
    gravarFator(1, 19, QStringLiteral("Plano F"));
    gravarFator(2, 5, QString::fromUtf8("Distância"));
    e.abrirEditor();
    EstudoFalso estudo;  // a study is open while saving: its factor list gets the record
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    CfrmFatores& j = *e.j;
    // Points and factors by name after the empty entry, ids as their data.
    EXPECT_EQ(textosCombo(j.cmbPonto[0]),
              QStringList({"", QString::fromUtf8("Násio"), "Sela", QString::fromUtf8("Ápice & <C>")}));
    EXPECT_EQ(textosCombo(j.cmbFator[0]), QStringList({"", QString::fromUtf8("Distância"), "Plano F"}));
    EXPECT_EQ(textosCombo(j.cmbPosicaoImp), textosCombo(j.cmbPonto[0]));

    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("3"));
    // The name field at offset 4 holds 52 bytes, so a name of 60 has to be cut on saving. The
    // length is asserted on the UTF-8 form because an accented letter takes two bytes there, and a
    // count of characters would be too low.
    const QString nome = nomeHostil60(QString::fromUtf8("\"Ângulo\" <SNA> & 'SNB' "));
    ASSERT_EQ(nome.toUtf8().size(), 60);
    // 29 bytes in UTF-8, for a field of 23, so this text is cut as well.
    QString texto = QString::fromUtf8("<b>\"é\" & ç</b> e mais texto");
    j.txtNome->setText(nome);
    j.txtSequencia->setText(QStringLiteral("9"));
    j.cmbTipo->setCurrentIndex(0);
    j.cmbTipoCalculo->setCurrentIndex(29);
    pressionar(j.btnCor);
    j.ckbConsideraDE->setChecked(true);
    j.ckbInverteSinal->setChecked(true);
    j.ckbConsideraZ->setChecked(true);
    // The three offsets cover the ways a number may be typed: a decimal comma gives 1.5, a sign is
    // kept, and text that is no number is stored as 0. The parameters further down repeat the
    // first and last case.
    j.txtDesvioX->setText(QStringLiteral("1,5"));
    j.txtDesvioY->setText(QStringLiteral("-2"));
    j.txtDesvioZ->setText(QStringLiteral("abc"));
    // Picked by the id held as item data, not by row, because the lists are sorted by name: id 7
    // stands in the last row.
    escolherDado(j.cmbPosicaoImp, 7);
    escolherDado(j.cmbPonto[0], 5);
    escolherDado(j.cmbPonto[1], 6);
    escolherDado(j.cmbPonto[2], 7);
    escolherDado(j.cmbFator[0], 1);
    escolherDado(j.cmbFator[1], 2);
    // The form goes line by line, but the file stores both first points and then both second
    // points. The choices 5, 6, 7, 5 must appear as 5, 7, 6, 5 at offsets 148, 152, 156 and 160.
    // The two middle values differ on purpose of the check: if they were equal, a swap would pass
    // unseen.
    escolherDado(j.cmbP1R1, 5);
    escolherDado(j.cmbP2R1, 6);
    escolherDado(j.cmbP1R2, 7);
    escolherDado(j.cmbP2R2, 5);
    j.txtParametro1->setText(QStringLiteral("2,5"));
    j.txtParametro2->setText(QStringLiteral("x"));
    j.txtEspessura->setText(QStringLiteral("3"));
    j.cmbEstilo->setCurrentIndex(2);
    j.ckbVertical->setChecked(true);
    j.txtTexto->setText(texto);
    j.txtNomeEng->setText(QString::fromUtf8("Angle \"SNA\" <&> é"));
    j.txtNomeEspa->setText(QString::fromUtf8("Ángulo & <ñ>"));
    pressionar(j.btnSalvar);

    // The expected file is built from literal offsets, independently of paraBytes(), so a field
    // that moves in the record is caught here. Colour components are 16 bits wide: 10 is stored as
    // 10 * 257 = 2570, or 0x0A0A, a scaling that takes 255 to exactly 0xffff.
    Imagem r(kFator);
    r.i32(0, 3)
        .bytes(4, cabeNoCampo(nome, 52))
        .i32(56, 9)
        .i32(60, 29)
        .i32(64, 0)
        .i32(68, 1)  // RGB
        .bytes(72, u16(0xffff) + u16(10 * 257) + u16(20 * 257) + u16(30 * 257))
        .byte(84, 1)  // X direction
        .byte(85, 0)  // Y direction
        .byte(86, 1)  // invert sign
        .f64(88, 1.5)
        .f64(96, -2)
        .f64(104, 0)
        .i32(112, 7)
        .i32(116, 5)
        .i32(120, 6)
        .i32(124, 7)
        .i32(128, 0)
        .i32(132, 1)
        .i32(136, 2)
        .i32(148, 5)  // line 1 point 1
        .i32(152, 7)  // line 2 point 1
        .i32(156, 6)  // line 1 point 2
        .i32(160, 5)  // line 2 point 2
        .f64(168, 2.5)
        .f64(176, 0)
        .i32(184, 3)
        .i32(188, 2)
        .byte(192, 1)
        .bytes(193, cabeNoCampo(texto, 23))
        .byte(220, 1)  // Z direction
        .byte(221, 'S')
        .bytes(222, cabeNoCampo(QString::fromUtf8("Angle \"SNA\" <&> é"), 50))
        .bytes(272, cabeNoCampo(QString::fromUtf8("Ángulo & <ñ>"), 50));
    const QByteArray gravado = lerBytes(arquivoFtr(3));
    ASSERT_EQ(gravado.size(), kFator);
    EXPECT_EQ(gravado, r.b);
    // The last field written above ends at 272 + 50 = 322, which leaves 406 bytes to check.
    EXPECT_EQ(gravado.mid(322), QByteArray(kFator - 322, '\0')) << "zero from 322 on for a new record";
    // The form shows what was stored.
    EXPECT_EQ(j.txtNome->text(), QString::fromUtf8(cabeNoCampo(nome, 52)));
    EXPECT_EQ(j.txtTexto->text(), QString::fromUtf8(cabeNoCampo(texto, 23)));
    EXPECT_EQ(j.txtDesvioX->text(), QStringLiteral("1.5"));
    EXPECT_EQ(j.txtDesvioZ->text(), QStringLiteral("0"));
    EXPECT_EQ(j.cmbP1R2->currentData().toInt(), 7) << "the lists, refilled, show the record again";
    EXPECT_EQ(j.btnCor->styleSheet(), QStringLiteral("background-color: rgb(10, 20, 30)"));
    // Listed, in the open study's table, and reported in the tray.
    EXPECT_TRUE(idsDaLista(j.tableView->model()).contains(3));
    // The list holds pointers, so this asks for the very object the form is editing, not for an
    // equal copy. The count after the second save compares in the same way.
    EXPECT_TRUE(estudo.dados->fatores()->lista.contains(j.registro()));
    ASSERT_EQ(e.sucessos(), 1);
    // A second save replaces the study's entry rather than adding one.
    pressionar(j.btnSalvar);
    EXPECT_EQ(estudo.dados->fatores()->lista.count(j.registro()), 1);
    // The form now shows the normalised values, such as "1.5" for the typed "1,5" and the
    // shortened texts. Saving them again must give the same bytes, so reading a record into the
    // form and writing it back loses nothing more.
    EXPECT_EQ(lerBytes(arquivoFtr(3)), r.b);
    salvarTela(&j, QStringLiteral("fator-editor.png"));
}

TEST(EditorFatores, TheCalculationTypeShowsItsInputsInRowsAndTheKindItsGroup) {
    Editor e;
    CfrmFatores& j = *e.j;
    // isHidden() reports the state set on the widget itself, while isVisible() would also be false
    // whenever a parent or tab is not showing. Names come out in a fixed order, points before
    // factors, whatever rows they occupy.
    const auto visiveis = [&j] {
        QStringList v;
        QList<QWidget*> todos;
        for (int i = 0; i < 4; ++i) todos << j.lblPonto[i] << j.cmbPonto[i];
        for (int i = 0; i < 4; ++i) todos << j.lblFator[i] << j.cmbFator[i];
        for (QWidget* w : todos)
            if (!w->isHidden()) v << w->objectName();
        return v;
    };
    // No input: "Reservado (G)", "Cabecalho (F)" to "Titulo (F)", the
    // element length and both selected planes.
    for (int tipo : {3, 13, 14, 15, 16, 17, 38, 40, 41}) {
        j.cmbTipoCalculo->setCurrentIndex(tipo);
        EXPECT_TRUE(visiveis().isEmpty()) << tipo << ": " << visiveis().join(' ').toStdString();
    }
    // The order of the rows belongs to the type and not to the widget: types 26 and 27 both mix
    // points and factors, but 27 puts the factors on top. Thus cmbPonto1 stands at y = 10 for type
    // 0 and at y = 10 + 30 * 2 = 70 for type 27.
    const struct {
        int tipo;
        QStringList listas;  // top row first
    } casos[] = {
        {0, {"cmbPonto1", "cmbPonto2"}},
        {26, {"cmbPonto1", "cmbPonto2", "cmbFator1"}},
        {27, {"cmbFator1", "cmbFator2", "cmbPonto1"}},
        {10, {"cmbFator1", "cmbFator2", "cmbFator3", "cmbFator4"}},
        {2, {"cmbPonto1"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        j.cmbTipoCalculo->setCurrentIndex(c.tipo);
        for (int linha = 0; linha < c.listas.size(); ++linha) {
            auto* lista = j.findChild<QComboBox*>(c.listas[linha]);
            ASSERT_TRUE(lista);
            EXPECT_FALSE(lista->isHidden()) << c.listas[linha].toStdString();
            EXPECT_EQ(lista->geometry(), QRect(65, 10 + 30 * linha, 211, 22)) << c.listas[linha].toStdString();
            // A label has the same object name as its list apart from the prefix, so "cmbFator1"
            // leads to "lblFator1". Renaming one of the pair in the form breaks this lookup.
            QString rotulo = c.listas[linha];
            rotulo.replace(QStringLiteral("cmb"), QStringLiteral("lbl"));
            auto* l = j.findChild<QLabel*>(rotulo);
            ASSERT_TRUE(l);
            EXPECT_FALSE(l->isHidden());
            EXPECT_EQ(l->geometry(), QRect(10, 10 + 30 * linha, 51, 20));
        }
        // Each row counts twice, label and list, so type 10 gives 8. The total catches inputs left
        // over from the previous case, which the checks inside the loop would not notice.
        EXPECT_EQ(visiveis().size(), 2 * c.listas.size());
    }
    // From four factors to point/circle: only point 1 stays.
    EXPECT_EQ(visiveis(), QStringList({"lblPonto1", "cmbPonto1"}));

    // The kind: "Gráfico" and "Gráfico 3d" show the drawing group, "Fator"
    // the measurement group, whatever the calculation type.
    for (int tipoCalculo : {0, 29}) {
        j.cmbTipoCalculo->setCurrentIndex(tipoCalculo);
        j.cmbTipo->setCurrentIndex(1);
        EXPECT_FALSE(j.groupGrafico->isHidden());
        EXPECT_TRUE(j.groupFator2->isHidden());
        j.cmbTipo->setCurrentIndex(2);
        EXPECT_FALSE(j.groupGrafico->isHidden());
        j.cmbTipo->setCurrentIndex(0);
        EXPECT_TRUE(j.groupGrafico->isHidden());
        EXPECT_FALSE(j.groupFator2->isHidden());
    }
    j.cmbTipo->setCurrentIndex(1);
    j.cmbTipoCalculo->setCurrentIndex(1);
    salvarTela(&j, QStringLiteral("fator-grafico.png"));
}

TEST(EditorFatores, HiddenInputsKeepTheirChoiceAndAStoredTypeOutOfRangeShowsNone) {
    Editor e(false);
    gravarFator(1, 7, QStringLiteral("Base"));
    gravarFator(2, 7, QStringLiteral("Outro"));
    // A stored calculation type outside the list and a kind outside it.
    CPontoCalculado f;
    f.id = 9;
    f.tipoCalculo = 77;
    f.tipo = 5;
    ozra::binario::definirCampo(f.nome, QStringLiteral("Estranho"), Codificacao::Utf8);
    gravarBytes(arquivoFtr(9), f.paraBytes());
    e.abrirEditor();
    CfrmFatores& j = *e.j;
    j.tabWidget->setCurrentWidget(j.tab_2);
    // The types are 7, 7 and 77, so the strange record is in the third row, the one double-clicked
    // next.
    ASSERT_EQ(idsDaLista(j.tableView->model()).last(), 9) << "sorted by calculation type";
    duploCliqueLinha(j.tableView, 2);
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro) << "the double-click brings the form forward";
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Estranho"));
    // An index outside the list selects nothing, instead of falling back to the first or nearest
    // entry, which would show the user a type the file does not hold.
    EXPECT_EQ(j.cmbTipoCalculo->currentIndex(), -1);
    EXPECT_EQ(j.cmbTipo->currentIndex(), -1);

    pressionar(j.btnNovo);
    j.cmbTipoCalculo->setCurrentIndex(10);
    // The third factor can be chosen while type 10 shows four factor lists. Type 2 then hides it,
    // and the choice must survive both the change and the save.
    escolherDado(j.cmbFator[2], 2);
    j.cmbTipoCalculo->setCurrentIndex(2);
    EXPECT_TRUE(j.cmbFator[2]->isHidden());
    pressionar(j.btnSalvar);
    // The ids on disk are 1, 2 and 9, so the new record gets 10: one more than the highest id, not
    // the number of files plus one.
    const QByteArray b = lerBytes(arquivoFtr(10));
    ASSERT_EQ(b.size(), kFator);
    // The factor inputs are stored as consecutive 32-bit values from offset 132, so the third is
    // at 132 + 2 * 4 = 140.
    EXPECT_EQ(ozra::binario::lerI32(b.constData(), 140), 2) << "a hidden input is still saved";
    EXPECT_EQ(ozra::binario::lerI32(b.constData(), 60), 2);
}

TEST(EditorFatores, DeletingAfterSortingByNameRemovesTheClickedRowsFactor) {
    Editor e(false);
    // Type order gives 1, 2, 3 and name order 2, 3, 1, so row 0 means a different factor in each.
    // A delete that used the row of the unsorted list would remove 1.ftr instead of 2.ftr.
    gravarFator(1, 0, QStringLiteral("Zeta"));
    gravarFator(2, 1, QStringLiteral("Alfa"));
    gravarFator(3, 2, QStringLiteral("Meio"));
    e.abrirEditor();
    CfrmFatores& j = *e.j;
    j.tabWidget->setCurrentWidget(j.tab_2);
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 2, 3}));
    ASSERT_EQ(j.txtNome->text(), QStringLiteral("Zeta")) << "the first record, of the lowest type";
    clicarCabecalho(j.tableView, 1);
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({2, 3, 1}));
    clicarCabecalho(j.tableView, 1);
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({2, 3, 1})) << "every click sorts ascending";

    const QStringList oferecidas = excluirPeloMenu(e.r, j.tableView, 0);
    EXPECT_EQ(oferecidas, QStringList({"Excluir"}));
    EXPECT_FALSE(QFileInfo::exists(arquivoFtr(2))) << "Alfa, the row clicked";
    EXPECT_TRUE(QFileInfo::exists(arquivoFtr(1)));
    EXPECT_TRUE(QFileInfo::exists(arquivoFtr(3)));
    // The list is back in type order after the delete; the name order would have been 3, 1. Code
    // that remembers a row number across a delete would therefore point at another factor.
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 3}));
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Zeta")) << "the form keeps its record";
    EXPECT_FALSE(textosCombo(j.cmbFator[0]).contains(QStringLiteral("Alfa")));
    EXPECT_TRUE(e.caixas().isEmpty()) << "no confirmation, no message";

    // Without a current row the menu does nothing.
    j.tableView->setCurrentIndex(QModelIndex());
    // The event goes straight to the viewport, past the helper that answers the menu. The number
    // of menus requested must stay at the one from the delete above.
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(j.tableView->viewport(), &evento);
    EXPECT_EQ(e.r.roteiro.menusPedidos.size(), 1) << "no menu without a current row";
    EXPECT_TRUE(QFileInfo::exists(arquivoFtr(1)));
    EXPECT_TRUE(QFileInfo::exists(arquivoFtr(3)));
}

TEST(EditorFatores, ANumberFindsItsIdAndTextAnyCaseAndSavingKeepsTheSearch) {
    Editor e(false);
    gravarFator(12, 5, QStringLiteral("Doze"));
    gravarFator(3, 5, QStringLiteral("Altura 12 mm"));
    gravarFator(4, 7, QStringLiteral("ANGULO SNA"));
    gravarFator(5, 7, QStringLiteral("Triangulo"));
    gravarFator(6, 7, QString::fromUtf8("Ângulo facial"));
    gravarFator(7, 5, QStringLiteral("Comprimento"));
    e.abrirEditor();
    CfrmFatores& j = *e.j;
    j.tabWidget->setCurrentWidget(j.tab_2);
    // A search made of digits is compared with the id, so "Altura 12 mm" is not found although its
    // name contains 12.
    j.txtBusca->setText(QStringLiteral("12"));
    pressionar(j.btnBusca);
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({12}));
    j.txtBusca->setText(QStringLiteral("ang"));
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    QList<int> achados = idsDaLista(j.tableView->model());
    // Sorted here so that the check depends on which factors are found and not on their order in
    // the list. "Ângulo facial" is missing because "Â" is not treated as "A".
    std::sort(achados.begin(), achados.end());
    EXPECT_EQ(achados, QList<int>({4, 5}));
    // Accented letters compare as the UTF-8 text they are, in any case.
    j.txtBusca->setText(QString::fromUtf8("ângulo"));
    pressionar(j.btnBusca);
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({6}));

    j.txtBusca->setText(QStringLiteral("ang"));
    pressionar(j.btnBusca);
    // The row is looked up by id, because the position depends on the filter in force.
    const int linha = idsDaLista(j.tableView->model()).indexOf(4);
    duploCliqueLinha(j.tableView, linha);
    ASSERT_EQ(j.registro()->id, 4);
    j.txtNome->setText(QStringLiteral("ANGULO SNB"));
    pressionar(j.btnSalvar);
    achados = idsDaLista(j.tableView->model());
    std::sort(achados.begin(), achados.end());
    EXPECT_EQ(achados, QList<int>({4, 5})) << "the search stays applied";
    std::unique_ptr<CPontoCalculado> lido(CFatoresPST::lerFator(QStringLiteral("4.ftr"), true));
    EXPECT_EQ(lido->textoNome(), QStringLiteral("ANGULO SNB"));
}

TEST(EditorFatores, ExportForTheAiWritesExactlyTheNormalValuesText) {
    Editor e(false);
    gravarFator(1, 7, QStringLiteral("Ângulo \"SNA\""));
    gravarFator(2, 5, QStringLiteral("Sem faixas"));
    gravarFator(3, 5, QStringLiteral("Altura\tfacial"));
    // The quotes and the line break would each upset a JSON text kept on one line. In the export
    // the double quotes become single ones and the pair \r\n becomes one space, as checked further
    // down.
    gravarNormalidade(1, 1, QStringLiteral("Masculino"), QStringLiteral("Classe \"I\"\r\nnormal"), 80, 84);
    gravarNormalidade(2, 1, QStringLiteral("Feminino"), QStringLiteral("Classe II"), 84.5, 90);
    gravarNormalidade(3, 3, QStringLiteral("Masculino"), QStringLiteral("<b>&</b>"), 60, 65);
    e.abrirEditor();
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    // The open study's normal values: the folder's, and one range only it
    // holds.
    CFatoresNormalidadePST* doEstudo = estudo.dados->fatoresNormalidade();
    // Factor 2 has no range in the folder, so its block can appear in the export only through this
    // entry. That is how the test tells the study's values from the folder's.
    auto* soNoEstudo = new FatorNormalidade();
    soNoEstudo->id = 50;
    soNoEstudo->fator = 2;
    doEstudo->lista << soNoEstudo;
    CfrmFatores& j = *e.j;
    const QString json = caminhoDados(QStringLiteral("normalidades.json"));

    pressionar(j.btnExportar);
    const QByteArray escrito = lerBytes(json);
    CFatoresNormalidadePST conferencia;
    conferencia.lista = doEstudo->lista;
    // The expected text comes from the same function the export relies on, so this shows only that
    // the file holds its output for the listed model. The parsed checks below pin down the content
    // itself.
    EXPECT_EQ(escrito, textoNormalidadesIA(*j.modelo(), conferencia));
    // What the AI reads: one block per factor with ranges, one string per
    // member, the name and the texts kept on one line.
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(escrito, &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
    QStringList nomes;
    for (const QJsonValue& v : doc.array()) nomes << v.toObject().value(QStringLiteral("nome")).toString();
    // Blocks follow the list: the two factors of type 5 come before the one of type 7, so index 2
    // below is "Ângulo 'SNA'", the factor with two ranges.
    EXPECT_EQ(nomes, QStringList({"Sem faixas", "Altura facial", QString::fromUtf8("Ângulo 'SNA'")}));
    const QJsonArray faixas = doc.array().at(2).toObject().value(QStringLiteral("normalidade")).toArray();
    ASSERT_EQ(faixas.size(), 2);
    EXPECT_EQ(faixas.at(0).toObject().value(QStringLiteral("descricao")).toString(),
              QStringLiteral("Classe 'I' normal"));
    EXPECT_EQ(faixas.at(1).toObject().value(QStringLiteral("valorInicio")).toString(), QStringLiteral("84.5"));
    EXPECT_TRUE(e.caixas().isEmpty());

    // After a search only the factors found are exported.
    j.txtBusca->setText(QStringLiteral("Altura"));
    pressionar(j.btnBusca);
    pressionar(j.btnExportar);
    const QJsonDocument buscado = QJsonDocument::fromJson(lerBytes(json));
    ASSERT_EQ(buscado.array().size(), 1);
    EXPECT_EQ(buscado.array().at(0).toObject().value(QStringLiteral("nome")).toString(),
              QStringLiteral("Altura facial"));

    // Without a study, the normal values of the data folder.
    configuracaoGlobal()->volumeAtual = nullptr;
    // An empty search brings the whole list back. Without this the filter "Altura" would still
    // limit the export to one factor.
    j.txtBusca->clear();
    pressionar(j.btnBusca);
    pressionar(j.btnExportar);
    CFatoresNormalidadePST daPasta;
    EXPECT_EQ(lerBytes(json), textoNormalidadesIA(*j.modelo(), daPasta));
    EXPECT_EQ(QJsonDocument::fromJson(lerBytes(json)).array().size(), 2) << "the study's own range is not there";

    // A file that cannot be written is told, and the old one stays.
    const QByteArray anterior = lerBytes(json);
    {
        // The inner braces end the limit before the checks and any later write. The same pattern
        // is used for the factor file, whose 728 bytes are far above 64.
        LimiteGravacao limite(64);
        pressionar(j.btnExportar);
    }
    EXPECT_EQ(lerBytes(json), anterior);
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("normalidades.json"))) << e.caixas()[0].toStdString();
}

TEST(EditorFatores, AFailedWriteOrDeleteIsToldAndChangesNothing) {
    Editor e(false);
    gravarFator(1, 5, QStringLiteral("Original"));
    e.abrirEditor();
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    CfrmFatores& j = *e.j;
    ASSERT_EQ(j.registro()->id, 1);
    const QByteArray antesBytes = lerBytes(arquivoFtr(1));
    // A copy of the pointers, so the later comparison shows that no entry was added, removed or
    // replaced. The content of the record is checked separately through registro().
    const QList<CPontoCalculado*> tabelaEstudo = estudo.dados->fatores()->lista;
    j.txtNome->setText(QStringLiteral("Alterado"));
    j.txtSequencia->setText(QStringLiteral("44"));
    {
        LimiteGravacao limite(64);
        pressionar(j.btnSalvar);
    }
    EXPECT_EQ(lerBytes(arquivoFtr(1)), antesBytes) << "the old file stays byte-identical";
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("não foi gravado"))) << e.caixas()[0].toStdString();
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("1.ftr")));
    EXPECT_EQ(e.sucessos(), 0);
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Alterado")) << "the form keeps what was typed";
    // The save has to undo its change to the record when the write fails, because the open study
    // may share that object. The form differs from the record at this point, and pressing save
    // again would retry with the typed text.
    EXPECT_EQ(j.registro()->textoNome(), QStringLiteral("Original")) << "the record is taken back";
    EXPECT_EQ(estudo.dados->fatores()->lista, tabelaEstudo);

    // A factor file that cannot be removed.
    gravarFator(2, 9, QStringLiteral("Segundo"));
    pressionar(j.btnBusca);
    j.tabWidget->setCurrentWidget(j.tab_2);
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 2}));
    // A folder stands at the path of a listed id: removing it fails.
    QFile::remove(arquivoFtr(2));
    ASSERT_TRUE(QDir().mkpath(arquivoFtr(2)));
    excluirPeloMenu(e.r, j.tableView, 1);
    ASSERT_EQ(e.caixas().size(), 2);
    EXPECT_TRUE(e.caixas()[1].contains(QString::fromUtf8("não foi excluído"))) << e.caixas()[1].toStdString();
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 2})) << "still listed";
}

TEST(EditorFatores, TheCaptionsAndListsFollowTheInterfaceLanguage) {
    Editor e(false);
    e.c->idioma = QStringLiteral("en-US");
    e.abrirEditor();
    CfrmFatores& j = *e.j;
    // Both windows are built while the language is en-US, and it is set back before anything is
    // read. The checks therefore rely on captions being fixed at construction: a window that
    // looked them up later would show Portuguese.
    CfrmFatoresNormalidade n;
    e.c->idioma = QStringLiteral("pt-BR");
    // Entries such as "Normalidades", "Inverter Sinal" and "Clonar" are expected in Portuguese
    // even under en-US, as captions without a translation keep their original text.
    const struct {
        QWidget* janela;
        const char* nome;
        const char* texto;
    } casos[] = {
        {&j, "btnNovo", "New"},
        {&j, "btnSalvar", "Save"},
        {&j, "btnCancelar", "Close"},
        {&j, "btnExportar", "Export AI"},
        {&j, "btnBusca", "Search"},
        {&j, "btnNormalidade", "Normalidades"},
        {&j, "ckbConsideraDE", "Consider X Direction"},
        {&j, "ckbConsideraZ", "Consider Z Direction"},
        {&j, "ckbInverteSinal", "Inverter Sinal"},
        {&j, "label_7", "English :"},
        {&j, "lblPonto4_3", "Print Position :"},
        {&n, "btnBusca", "Search Factor"},
        {&n, "btnClone", "Clonar"},
        {&n, "ckbSexoOposto", "Save for the opposite sex"},
        {&n, "ckbTodasRacas", "Save for all Races"},
        {&n, "label_24", "Race:"},
        {&n, "label_27", "Variation:"},
        {&n, "label_3", "* Do not forget to change it for all sexes and races"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<QWidget*> achados;
        // findChildren() also descends into windows owned by this one, and names such as btnBusca
        // occur in both forms. Comparing window() keeps just the widgets that belong to the form
        // being checked.
        for (QWidget* w : c.janela->findChildren<QWidget*>(QLatin1String(c.nome)))
            if (w->window() == c.janela) achados << w;
        ASSERT_FALSE(achados.isEmpty());
        // Stays empty for a widget that is neither a button nor a label, so a table entry naming
        // another kind of widget fails the comparison instead of passing unread.
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(achados.last()))
            texto = b->text();
        else if (auto* l = qobject_cast<QLabel*>(achados.last()))
            texto = l->text();
        EXPECT_EQ(texto, QLatin1String(c.texto));
    }
    EXPECT_EQ(j.cmbTipoCalculo->itemText(39), QStringLiteral("Angle 4 Points + Parameter (F)"));
    EXPECT_EQ(j.cmbTipo->itemText(2), QStringLiteral("3D Chart"));
    EXPECT_EQ(j.cmbEstilo->itemText(1), QStringLiteral("Dash"));
    EXPECT_EQ(textosCombo(n.cmbTabela), QStringList({"Default", "Michigan"}));
    EXPECT_EQ(textosCombo(n.cmbSexo), QStringList({"Masculino", "Feminino"})) << "no translation";
    EXPECT_EQ(n.windowTitle(), QStringLiteral("Normalidade"));
}
