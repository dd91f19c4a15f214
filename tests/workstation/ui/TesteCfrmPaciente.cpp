// The patient record form in the test's HOME: save, search and delete of the
// 136-byte records, the id and age rules, the DICOM names and the fill from
// a study folder read by the guard's child (a crashing file among the
// files), the import from the older clinic server's route on 127.0.0.1, and
// what Save does with and without an open study.
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "platform/CGuardaDicom.h"
#include "stores/CPacientePST.h"
#include "stores/ElementoDicom.h"
#include "stores/Paciente.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "support/dicom/FabricaDicom.h"
#include "workstation/ui/CfrmPaciente.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace ozra::teste;

namespace {

class Formulario : public ::testing::Test {
protected:
    // The language is reset because expected texts such as "34a 10m" depend on it, and the folder
    // is removed so that records from an earlier test cannot be listed or satisfy a file check.
    void SetUp() override {
        aplicacao();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        QDir(caminhoDados(QStringLiteral("Paciente"))).removeRecursively();
    }
    // Covers a test that ends early with its form still open. After a form has closed itself the
    // pointer is null, and deleting null does nothing.
    void TearDown() override {
        delete form.data();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    }
    // The form has no parent, so the fixture owns it. The pointer is simply overwritten here: the
    // previous form must already have closed or been deleted, or nothing would delete it any more.
    CfrmPaciente* criar(LigacoesPaciente l = {}) {
        form = new CfrmPaciente(nullptr, std::move(l));
        form->show();
        return form;
    }
    static QString arquivo(int id) { return caminhoDados(QStringLiteral("Paciente/%1.pac").arg(id)); }
    void salvarComo(const QString& id, const QString& nome) {
        form->txtId->setText(id);
        form->txtNome->setText(nome);
        clicarSalvar();
    }
    // Deferred deletion waits for an event loop, which the tests do not run. Sending those events
    // by hand makes form.isNull() right as soon as this returns; without it a closed form would
    // still look open.
    void clicarSalvar() {
        QTest::mouseClick(form->btnSalvar, Qt::LeftButton);
        // A closed form deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Column 1 holds the name. Sorting frees the expected lists from the order of the rows, and it
    // compares characters, so "Silva 12" comes before "Silva 7".
    QStringList nomesListados() const {
        QStringList n;
        auto* m = form->tableView->model();
        for (int i = 0; i < m->rowCount(); ++i) n << m->index(i, 1).data().toString();
        n.sort();
        return n;
    }
    QPointer<CfrmPaciente> form;
    RoteiroInstalado r;
};

// The steps build on each other: the loop leaves records 12, 0 and 7, and Basilio is added as 3,
// which makes the four rows counted further down. An id text with no leading digit is not refused
// but saved as record 0.
TEST_F(Formulario, SaveWritesTheRecordByTheLeadingNumberOfTheIdAndSearchAndDeleteWork) {
    struct Caso {
        const char* id;
        int esperado;
    };
    for (const Caso& c : {Caso{"12abc", 12}, Caso{"abc", 0}, Caso{"7", 7}}) {
        SCOPED_TRACE(c.id);
        criar();
        salvarComo(QLatin1String(c.id), QStringLiteral("Silva %1").arg(c.esperado));
        // Without a study the form writes the file and closes.
        EXPECT_TRUE(form.isNull());
        ASSERT_TRUE(QFileInfo(arquivo(c.esperado)).isFile());
        EXPECT_EQ(QFileInfo(arquivo(c.esperado)).size(), 136);
        Paciente p;
        const QByteArray b = lerArquivo(arquivo(c.esperado));
        // Reads the raw bytes back through Paciente rather than through the form, so the file
        // itself is checked.
        p.lerBytes(b.constData(), static_cast<std::size_t>(b.size()));
        EXPECT_EQ(p.id, c.esperado);
        EXPECT_EQ(p.textoNome(), QStringLiteral("Silva %1").arg(c.esperado));
    }
    criar();
    salvarComo(QStringLiteral("3"), QStringLiteral("Basilio"));
    criar();
    form->txtBusca->setText(QStringLiteral("7"));
    QTest::mouseClick(form->btnBusca, Qt::LeftButton);
    EXPECT_EQ(nomesListados(), QStringList{"Silva 7"});
    // "sil" finds Basilio as well as the Silvas, so the search ignores case and matches inside a
    // word. The Return key must start the same search as the button.
    form->txtBusca->setText(QStringLiteral("sil"));
    QTest::keyClick(form->txtBusca, Qt::Key_Return);
    EXPECT_EQ(nomesListados(), QStringList({"Basilio", "Silva 0", "Silva 12", "Silva 7"}));
    // A double-click takes the row into the first tab.
    form->tabWidget->setCurrentIndex(1);
    const QModelIndex linha = form->tableView->model()->index(0, 0);
    // The signal is emitted directly, so no screen position has to be worked out for the row. The
    // id is compared with the same index, whichever record is listed first.
    emit form->tableView->doubleClicked(linha);
    EXPECT_EQ(form->tabWidget->currentIndex(), 0);
    EXPECT_EQ(form->txtId->text(), linha.data().toString());

    // Delete without a current row does nothing.
    form->tableView->setCurrentIndex(QModelIndex());
    form->excluirRegistro();
    EXPECT_EQ(form->tableView->model()->rowCount(), 4);
    // The context menu's one entry deletes the current row's record.
    for (int id : {0, 12, 7}) QFile::remove(arquivo(id));
    form->Buscar();
    ASSERT_EQ(form->tableView->model()->rowCount(), 1);
    form->tableView->setCurrentIndex(form->tableView->model()->index(0, 0));
    // The answer has to be in place before the signal below opens the menu. With an empty menu,
    // value(0) gives a null action instead of an out-of-range access.
    r.roteiro.responderMenu([](QMenu* m) {
        EXPECT_EQ(m->actions().size(), 1);
        return m->actions().value(0);
    });
    emit form->tableView->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(QFileInfo::exists(arquivo(3)));
    EXPECT_EQ(form->tableView->model()->rowCount(), 0);
    // Deleting also resets the first tab, which still held the record taken by the double-click.
    EXPECT_EQ(form->txtId->text(), QStringLiteral("0"));
    EXPECT_EQ(form->txtNome->text(), QString());
}

TEST_F(Formulario, TheAgeLabelAndTheNameLimit) {
    struct Caso {
        const char* idioma;
        QDate nascimento, atendimento;
        const char* esperado;
    };
    // In the first case the tenth month would only be complete on 15 January, yet 10 January
    // already gives 10m, so the label does not count completed months. Less than a year (February
    // to November 2015) and 115 years (1900 to 2015) both give an empty label.
    const Caso casos[] = {
        {"pt-BR", QDate(1980, 3, 15), QDate(2015, 1, 10), "34a 10m"},
        {"en-us", QDate(1980, 3, 15), QDate(2015, 1, 10), "34y 10m"},
        {"pt-BR", QDate(2015, 2, 1), QDate(2015, 11, 30), ""},
        {"pt-BR", QDate(1900, 1, 1), QDate(2015, 1, 1), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        configuracaoGlobal()->idioma = QLatin1String(c.idioma);
        criar();
        Paciente p;
        p.dataNasc = Paciente::deData(c.nascimento);
        p.dataAtend = Paciente::deData(c.atendimento);
        form->mostrarRegistro(p);
        EXPECT_EQ(form->lblIdade->text(), QLatin1String(c.esperado));
        // An invalid date keeps the label as it was.
        Paciente semData;
        form->mostrarRegistro(semData);
        EXPECT_EQ(form->lblIdade->text(), QLatin1String(c.esperado));
        delete form.data();
    }
    configuracaoGlobal()->idioma = QStringLiteral("en-us");
    criar();
    EXPECT_EQ(form->cmbSexo->itemText(1), QStringLiteral("Female"));
    EXPECT_EQ(form->label_7->text(), QStringLiteral("m/d/y"));
    // Each date field shows its whole date (and the exam its time), its
    // label beside it, nothing over the next.
    for (QDateTimeEdit* data :
         {static_cast<QDateTimeEdit*>(form->dateDataAtend), static_cast<QDateTimeEdit*>(form->dateDataNasc)}) {
        SCOPED_TRACE(data->objectName().toStdString());
        EXPECT_GE(data->width(), data->sizeHint().width());
    }
    // right() is the last column inside a rectangle: a field at 0 with width 100 ends at 99. A
    // label starting beyond it therefore does not overlap the field.
    EXPECT_GT(form->label_7->x(), form->dateDataAtend->geometry().right());
    EXPECT_GT(form->label_8->x(), form->dateDataNasc->geometry().right());
    EXPECT_GT(form->lblIdade->x(), form->label_8->geometry().right());
    EXPECT_LE(form->lblIdade->geometry().right(), form->lblIdade->parentWidget()->width());
    delete form.data();
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");

    criar();
    // Messages are counted from here, so that each refused save must add exactly one.
    const int antes = r.roteiro.mostradas.size();
    salvarComo(QStringLiteral("5"), QString(51, QLatin1Char('x')));
    ASSERT_FALSE(form.isNull());
    ASSERT_EQ(r.roteiro.mostradas.size(), antes + 1);
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains(QStringLiteral("50")))
        << r.roteiro.mostradas.last().texto.toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivo(5)));
    // Exactly 50 characters is allowed for the name, so this second refusal comes from the 51 in
    // txtIndicacao. Both limits are checked before anything is written, as record 5 must still not
    // exist.
    form->txtNome->setText(QString(50, QLatin1Char('x')));
    form->txtIndicacao->setText(QString(51, QLatin1Char('y')));
    clicarSalvar();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(r.roteiro.mostradas.size(), antes + 2);
    EXPECT_FALSE(QFileInfo::exists(arquivo(5)));
    form->txtIndicacao->setText(QString::fromUtf8("Dr. Jos\xC3\xA9"));
    clicarSalvar();
    EXPECT_TRUE(form.isNull());
    Paciente p;
    const QByteArray b = lerArquivo(arquivo(5));
    p.lerBytes(b.constData(), static_cast<std::size_t>(b.size()));
    // All 50 characters must come back, so none may be lost to a terminator, and the accented
    // letter must survive the trip through the record.
    EXPECT_EQ(p.textoNome(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(p.textoIndicacao(), QString::fromUtf8("Dr. Jos\xC3\xA9"));
}

// Only the caret swaps the parts; an underscore becomes a space and the order stays. Empty
// trailing parts leave no extra spaces, but a lone "^" still gives the space that joins its two
// empty halves.
TEST(NomePacienteDicom, GivenNameFirstAndUnderscoresAsSpaces) {
    const std::pair<const char*, const char*> casos[] = {
        {"SILVA^JOAO^^^", "JOAO SILVA"}, {"SILVA_JOAO", "SILVA JOAO"}, {"SILVA", "SILVA"}, {"^", " "}};
    for (const auto& [dicom, esperado] : casos)
        EXPECT_EQ(nomePacienteDicom(QLatin1String(dicom)), QLatin1String(esperado)) << dicom;
    EXPECT_EQ(numeroInicial(QStringLiteral("12abc")), 12);
    EXPECT_EQ(numeroInicial(QStringLiteral("x12")), 0);
    // Too large for a 32-bit int (at most 2147483647), so the result is 0 and not a wrapped or cut
    // number.
    EXPECT_EQ(numeroInicial(QStringLiteral("99999999999")), 0);
}

/// A study folder of DICOM files, a case record and the hooks over them.
struct Estudo {
    QString pasta;
    RegistroCaso caso{};
    ResumoDicom resumo;
    // What salvarProjeto reports back; false plays a project save that fails. The counters below
    // record how often the form called each hook.
    bool projetoSalvo = true;
    int projetos = 0, legendas = 0, aparelhos = 0;
    // The hooks capture this, so the Estudo must stay where it is for as long as the form may call
    // them. They read the fields at call time, so a test can change projetoSalvo after the form is
    // built. The case is handed out by pointer and the form writes into it; the folder and the
    // summary are returned as copies.
    LigacoesPaciente ligacoes() {
        LigacoesPaciente l;
        l.caso = [this] { return &caso; };
        l.pastaEstudo = [this] { return pasta; };
        l.resumoDicom = [this] { return resumo; };
        l.salvarProjeto = [this] {
            ++projetos;
            return projetoSalvo;
        };
        l.atualizarLegenda = [this] { ++legendas; };
        l.abrirAparelho = [this] { ++aparelhos; };
        return l;
    }
};

TEST_F(Formulario, TheDicomFillReadsThroughTheGuardSkipsACrashingFileAndFollowsTheCaseRecord) {
    // Has to be set before preencherDoDicom, since the files are read by this separate program and
    // a crash there must not take the test down.
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    const QString nocivos = pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty());
    const QStringList ruins = QDir(nocivos).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(ruins.isEmpty());
    Estudo e;
    e.pasta = pastaPessoal() + QStringLiteral("/estudo-dicom");
    QDir(e.pasta).removeRecursively();
    QDir().mkpath(e.pasta);
    // The crashing file comes first in the listing.
    ASSERT_TRUE(QFile::copy(QDir(nocivos).filePath(ruins.first()), e.pasta + "/a0.dcm"));
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.3", 1)
                    .campo(0x0010, 0x0010, "PN", "SILVA^JOAO^^^")
                    .campo(0x0010, 0x0020, "LO", "321")
                    .campo(0x0010, 0x0040, "CS", "M")
                    .campo(0x0008, 0x0090, "PN", "-^-")
                    .campo(0x0008, 0x0080, "LO", "Clinica Boa Vista")
                    .gravar(e.pasta + "/b1.dcm"));
    criar(e.ligacoes());
    form->preencherDoDicom();
    EXPECT_EQ(form->txtNome->text(), QStringLiteral("JOAO SILVA"));
    EXPECT_EQ(form->txtId->text(), QStringLiteral("321"));
    // The referring physician "-^-" counts as no name, so the institution name in 0008,0080 is
    // used instead.
    EXPECT_EQ(form->txtIndicacao->text(), QStringLiteral("Clinica Boa Vista"));
    // Neither date is among the fields set above; both come with the file that FabricaDicom
    // builds.
    EXPECT_EQ(form->dateDataNasc->date(), QDate(1980, 1, 2));
    EXPECT_EQ(form->dateDataAtend->date(), QDate(2019, 3, 15));
    EXPECT_EQ(form->cmbSexo->currentIndex(), 0);
    delete form.data();

    // The case record's own values win, and the name is still turned round.
    RegistroCaso::definirTexto(e.caso.paciente, QStringLiteral("SOUZA_ANA"));
    // Case dates are read day first, so this is 5 June and not 6 May.
    RegistroCaso::definirTexto(e.caso.dataNasc, QStringLiteral("05/06/1990"));
    e.caso.seqAtend = 44;
    criar(e.ligacoes());
    form->preencherDoDicom();
    EXPECT_EQ(form->txtNome->text(), QStringLiteral("SOUZA ANA"));
    EXPECT_EQ(form->txtId->text(), QStringLiteral("44"));
    EXPECT_EQ(form->dateDataNasc->date(), QDate(1990, 6, 5));
    delete form.data();

    // No file reads: the case record and then the summary fill the form.
    QFile::remove(e.pasta + "/b1.dcm");
    // The cleared record has no name and a seqAtend of 0, which leaves those fields to the
    // summary. Only the sex still comes from the case, and 'F' selects entry 1.
    e.caso = RegistroCaso{};
    e.caso.sexo = 'F';
    e.resumo = {{QStringLiteral("0010,0010"), QStringLiteral("Patient's Name"), QStringLiteral("LIMA^RUI")},
                {QStringLiteral("0010,0020"), QStringLiteral("Patient ID"), QStringLiteral("9")},
                {QStringLiteral("0008,0090"), QStringLiteral("Referring"), QStringLiteral("Dra. Eva")}};
    criar(e.ligacoes());
    form->preencherDoDicom();
    EXPECT_EQ(form->txtNome->text(), QStringLiteral("RUI LIMA"));
    EXPECT_EQ(form->txtId->text(), QStringLiteral("9"));
    EXPECT_EQ(form->txtIndicacao->text(), QStringLiteral("Dra. Eva"));
    EXPECT_EQ(form->cmbSexo->currentIndex(), 1);
    delete form.data();

    // Without a study nothing is taken from one.
    criar();
    form->preencherDoDicom();
    EXPECT_EQ(form->txtNome->text(), QString());
    EXPECT_EQ(form->txtId->text(), QStringLiteral("0"));
}

TEST_F(Formulario, SaveCopiesThePatientIntoTheOpenCaseAndAFailedProjectSaveKeepsTheFormOpen) {
    Estudo e;
    RegistroCaso::definirTexto(e.caso.paciente, QStringLiteral("Caso Aberto"));
    RegistroCaso::definirTexto(e.caso.aparelho, QStringLiteral("AparelhoSemFiltro"));
    criar(e.ligacoes());
    // With no records in the folder the new id is 1, and the name is taken from the open case.
    QTest::mouseClick(form->btnNovo, Qt::LeftButton);
    EXPECT_EQ(form->txtNome->text(), QStringLiteral("Caso Aberto"));
    EXPECT_EQ(form->txtId->text(), QStringLiteral("1"));
    form->txtIndicacao->setText(QStringLiteral("Dr. Paulo"));
    form->cmbSexo->setCurrentIndex(1);
    form->dateDataNasc->setDate(QDate(1970, 4, 3));
    form->dateDataAtend->setDate(QDate(2020, 8, 9));
    // The patient file is written before the project is saved, so it exists even though this
    // attempt fails. The form stays open for a second click, which saves the project again and
    // brings projetos to 2.
    e.projetoSalvo = false;
    clicarSalvar();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(QFileInfo(arquivo(1)).isFile());
    EXPECT_EQ(e.projetos, 1);
    e.projetoSalvo = true;
    clicarSalvar();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(e.projetos, 2);
    EXPECT_GE(e.legendas, 1);
    // One call after two saves: the failed and the successful attempt must not both open the
    // device.
    EXPECT_EQ(e.aparelhos, 1);
    EXPECT_EQ(e.caso.seqAtend, 1);
    EXPECT_EQ(RegistroCaso::texto(e.caso.paciente), QStringLiteral("Caso Aberto"));
    EXPECT_EQ(RegistroCaso::texto(e.caso.indicacao), QStringLiteral("Dr. Paulo"));
    EXPECT_EQ(e.caso.sexo, 'F');
    // The case keeps dates as day/month/year text with leading zeros, the same form that
    // preencherDoDicom reads back.
    EXPECT_EQ(RegistroCaso::texto(e.caso.dataNasc), QStringLiteral("03/04/1970"));
    EXPECT_EQ(RegistroCaso::texto(e.caso.dataAtend), QStringLiteral("09/08/2020"));
}

TEST_F(Formulario, TheImportTakesTheLastElementOfTheClinicServersReplyAndSkipsAnInvalidDate) {
    ServidorHttpTeste servidor;
    QString base = servidor.base();
    // The last character is dropped because the routes below bring their own leading slash.
    base.chop(1);
    {
        // The server address reaches the form through the stored "Config" profile, so it is saved
        // before the form is made.
        CLoginNuvem perfil(QStringLiteral("Config"));
        perfil.app = base;
        perfil.salvar();
    }
    servidor.roteiro("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/15",
                     RespostaRoteiro::json(
                         200, R"([{"Paciente":"Primeiro","Indicacao":"A","Sexo":"F","DataNasc":"1999-01-01T00:00:00"},
                                                   {"Paciente":"<b>Segundo</b>","Indicacao":"Dr. B","Sexo":"M","DataNasc":"1985-07-20T00:00:00"}])"));
    servidor.roteiro(
        "/api/mobile/AgendamentoAtendimento/ListaPorNome/0/16",
        RespostaRoteiro::json(200, R"([{"Paciente":"Sem Data","Indicacao":"","Sexo":"F","DataNasc":"1985-13-45"}])"));
    servidor.roteiro("/api/mobile/AgendamentoAtendimento/ListaPorNome/0/17", RespostaRoteiro::json(500, "{}"));
    criar();
    // The route ends in the leading number of the id, so "15x" asks for 15. Its reply holds two
    // patients and the second one counts; the <b> tags must arrive as plain text.
    form->txtId->setText(QStringLiteral("15x"));
    QTest::mouseClick(form->btnFromZentrova, Qt::LeftButton);
    EXPECT_EQ(form->txtNome->text(), QStringLiteral("<b>Segundo</b>"));
    EXPECT_EQ(form->txtIndicacao->text(), QStringLiteral("Dr. B"));
    EXPECT_EQ(form->cmbSexo->currentIndex(), 0);
    EXPECT_EQ(form->dateDataNasc->date(), QDate(1985, 7, 20));
    form->txtId->setText(QStringLiteral("16"));
    QTest::mouseClick(form->btnFromZentrova, Qt::LeftButton);
    EXPECT_EQ(form->txtNome->text(), QStringLiteral("Sem Data"));
    EXPECT_EQ(form->cmbSexo->currentIndex(), 1);
    // Month 13 makes the date invalid, so the field keeps 20 July 1985 from the previous import
    // while the name and sex do change. This check relies on import 15 having run first.
    EXPECT_EQ(form->dateDataNasc->date(), QDate(1985, 7, 20));
    // A failed reply changes nothing; nothing was stored by any import.
    form->txtId->setText(QStringLiteral("17"));
    QTest::mouseClick(form->btnFromZentrova, Qt::LeftButton);
    EXPECT_EQ(form->txtNome->text(), QStringLiteral("Sem Data"));
    // An import only fills the widgets; a record file appears only through Save.
    EXPECT_TRUE(QDir(caminhoDados(QStringLiteral("Paciente"))).entryList({"*.pac"}, QDir::Files).isEmpty());
}

}  // namespace
