// The DICOM header viewer: the table it shows for a list of entries, for a
// study folder read through the DICOM guard's child (GDCM's crashers beside
// a valid file written with dcmtk) or through its "dicom.xml", values shown
// as the plain text they are, and the main window's "Dicom Info" menu entry
// filling it with the open study's summary.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "JanelaRelatorios.h"
#include "analysis/ApoioEditores.h"

#include "analysis/CfrmDicomInfo.h"
#include "app/Log.h"
#include "platform/CGuardaDicom.h"
#include "platform/LogPlataforma.h"
#include "stores/CBuildPST.h"
#include "stores/ResumoDicom.h"
#include "support/dicom/FabricaDicom.h"
#include "ui_QUZ3dView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QProcess>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>

#include <memory>
#include <typeinfo>

using namespace ozra::teste;

// Entries compare by their three texts (found by the containers' == through
// the entry's own namespace).
static bool operator==(const ElementoDicom& a, const ElementoDicom& b) {
    return a.tag == b.tag && a.nome == b.nome && a.valor == b.valor;
}

namespace {

/// The settings and the scripted user, the guard's child of the build tree
/// and the program log wired as the program entry wires it.
struct AmbienteDicomInfo : AmbienteEditores {
    AmbienteDicomInfo() {
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        ozra::plataforma::definirFuncaoLog(&gravarLog);
        QFile::remove(c->caminhoLog());
    }
    ~AmbienteDicomInfo() { ozra::plataforma::definirFuncaoLog(nullptr); }
    QString log() const { return QString::fromUtf8(lerBytes(c->caminhoLog())); }
};

/// A viewer, shown.
std::unique_ptr<CfrmDicomInfo> abrirVisor() {
    auto v = std::make_unique<CfrmDicomInfo>();
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    return v;
}

QStringList cabecalhos(const QTableWidget* t) {
    QStringList r;
    for (int c = 0; c < t->columnCount(); ++c) r << t->horizontalHeaderItem(c)->text();
    return r;
}

/// The rows as the table shows them.
ResumoDicom linhas(const QTableWidget* t) {
    ResumoDicom r;
    for (int l = 0; l < t->rowCount(); ++l)
        r << ElementoDicom{t->item(l, 0)->text(), t->item(l, 1)->text(), t->item(l, 2)->text()};
    return r;
}

/// The row whose tag is `tag`; -1 for none.
int linhaDaTag(const QTableWidget* t, const QString& tag) {
    for (int l = 0; l < t->rowCount(); ++l)
        if (t->item(l, 0)->text() == tag) return l;
    return -1;
}

/// Writes a Part 10 file with dcmtk's dump2dcm from a dump of its elements.
void gravarComDcmtk(const QString& dump, const QString& destino) {
    const QString texto = destino + QStringLiteral(".txt");
    gravarBytes(texto, dump.toLatin1());
    QProcess p;
    p.start(QStringLiteral("dump2dcm"), {QStringLiteral("--write-xfer-little"), texto, destino});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile::remove(texto);
}

const char* const kNocivos[] = {"abort-15-bytes.dcm", "abort-5-bytes.dcm", "abort-89-bytes.dcm", "alloc-17-bytes.dcm"};

}  // namespace

TEST(DicomInfo, AnEmptyListShowsOnlyTheHeadersOfAPlainTopLevelWindow) {
    const struct {
        const char* idioma;
        QStringList cabecalhos;
    } casos[] = {{"pt-BR", {"Tag", "Nome", "Valor"}}, {"en-US", {"Tag", "Name", "Value"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        AmbienteDicomInfo a;
        a.c->idioma = QLatin1String(c.idioma);
        auto v = abrirVisor();
        EXPECT_EQ(v->objectName(), QStringLiteral("frmDicomInfo"));
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Dicom Info"));
        EXPECT_EQ(v->size(), QSize(900, 600));
        EXPECT_TRUE(v->isWindow());
        for (Qt::WindowType f : {Qt::Window, Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                 Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_TRUE(v->windowFlags().testFlag(f)) << std::hex << int(f);
        EXPECT_EQ(v->centralWidget(), v->centralwidget);
        EXPECT_EQ(v->centralwidget->objectName(), QStringLiteral("centralwidget"));
        EXPECT_EQ(v->horizontalLayout->objectName(), QStringLiteral("horizontalLayout"));
        EXPECT_GE(v->horizontalLayout->indexOf(v->grdInfo), 0);
        EXPECT_EQ(v->grdInfo->objectName(), QStringLiteral("grdInfo"));

        v->popular({});
        EXPECT_EQ(v->grdInfo->rowCount(), 0);
        EXPECT_EQ(v->grdInfo->columnCount(), 3);
        EXPECT_EQ(cabecalhos(v->grdInfo), c.cabecalhos);
        EXPECT_TRUE(v->grdInfo->horizontalHeader()->isVisible());
    }
}

TEST(DicomInfo, RowsFollowTheListAndALongValueWidensOnlyTheLastColumn) {
    AmbienteDicomInfo a;
    auto v = abrirVisor();
    QTableWidget* t = v->grdInfo;
    const ResumoDicom curtos{
        {"0010,0010", "Patient's Name", "Silva^Maria"},
        {"0008,0020", "Study Date", "15/03/2019"},
        {"0028,1055", "Window Center & Width Explanation", "OSSO"},
    };
    v->popular(curtos);
    ASSERT_EQ(linhas(t), curtos) << "list order, not tag order";
    const int larg0 = t->columnWidth(0), larg1 = t->columnWidth(1);
    // Columns 0 and 1 fit their contents; the last one fills the rest.
    EXPECT_GE(larg1, t->fontMetrics().horizontalAdvance(QStringLiteral("Window Center & Width Explanation")));
    EXPECT_EQ(t->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
    EXPECT_EQ(t->columnViewportPosition(2) + t->columnWidth(2), t->viewport()->width());

    ResumoDicom longos = curtos;
    longos[1].valor = QString(2000, QLatin1Char('v'));
    v->popular(longos);
    QCoreApplication::processEvents();
    EXPECT_EQ(t->rowCount(), 3) << "the rows are replaced, not added";
    EXPECT_EQ(t->columnWidth(0), larg0);
    EXPECT_EQ(t->columnWidth(1), larg1);
    EXPECT_EQ(t->columnViewportPosition(2) + t->columnWidth(2), t->viewport()->width());
    EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0) << "the long value does not push the table wider";
    EXPECT_EQ(t->item(1, 2)->text().size(), 2000);
}

TEST(DicomInfo, AValueWithMarkupShowsAsItIsWritten) {
    AmbienteDicomInfo a;
    auto v = abrirVisor();
    QTableWidget* t = v->grdInfo;
    const QString marcado = QStringLiteral("<b>x</b>");
    v->popular({{"0010,0010", "Patient's <i>Name</i>", marcado},
                {"0008,1030", "Study Description", QStringLiteral("<img src=\"file:///etc/passwd\"> & &amp;")}});
    QCoreApplication::processEvents();
    EXPECT_EQ(t->item(0, 2)->text(), marcado);
    EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("Patient's <i>Name</i>"));
    EXPECT_EQ(t->item(1, 2)->text(), QStringLiteral("<img src=\"file:///etc/passwd\"> & &amp;"));
    // The view's own delegate, nothing that renders markup; no tooltip.
    ASSERT_TRUE(t->itemDelegate());
    EXPECT_EQ(typeid(*t->itemDelegate()), typeid(QStyledItemDelegate));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t->itemDelegateForColumn(c), nullptr);
    for (int l = 0; l < t->rowCount(); ++l)
        for (int c = 0; c < 3; ++c) {
            EXPECT_FALSE(t->item(l, c)->data(Qt::ToolTipRole).isValid());
            EXPECT_FALSE(t->item(l, c)->flags().testFlag(Qt::ItemIsEditable)) << "read-only";
        }
    const QRect celula = t->visualItemRect(t->item(0, 2));
    QHelpEvent dica(QEvent::ToolTip, celula.center(), t->viewport()->mapToGlobal(celula.center()));
    QApplication::sendEvent(t->viewport(), &dica);
    EXPECT_FALSE(QToolTip::isVisible());

    // Nothing selected or focused over the cell.
    t->clearSelection();
    t->clearFocus();
    QCoreApplication::processEvents();
    // On the screen: the ink spans the eight characters "<b>x</b>", not one
    // bold "x".
    const QImage img = t->viewport()->grab().toImage();
    int esquerda = celula.right(), direita = celula.left();
    for (int y = celula.top() + 1; y < celula.bottom(); ++y)
        for (int x = celula.left() + 1; x < celula.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
    ASSERT_GT(direita, esquerda) << "the value is drawn";
    const int tinta = direita - esquerda + 1;
    const QFontMetrics fm(t->font());
    EXPECT_GT(tinta, 3 * fm.horizontalAdvance(QStringLiteral("x")));
    EXPECT_GE(tinta, fm.horizontalAdvance(marcado) * 7 / 10);
    EXPECT_LE(tinta, fm.horizontalAdvance(marcado) + 2);
}

TEST(DicomInfo, AFolderWithGdcmCrashersBesideADcmtkFileShowsTheValidHeader) {
    AmbienteDicomInfo a;
    const QString origem = pastaArquivosNocivos();
    ASSERT_FALSE(origem.isEmpty()) << "shared GDCM crasher files not found";
    const QString pasta = pastaPessoal() + QStringLiteral("/estudos/Paciente <1>");
    ASSERT_TRUE(QDir().mkpath(pasta));
    // The crashers come first in the folder; the valid file last.
    for (const char* n : kNocivos) ASSERT_TRUE(QFile::copy(origem + "/" + n, pasta + "/" + n));
    gravarComDcmtk(QString::fromLatin1("(0008,0016) UI =CTImageStorage\n"
                                       "(0008,0018) UI [1.2.3.4.5.6]\n"
                                       "(0008,0020) DA [20190315]\n"
                                       "(0010,0010) PN [<b>Jos\xe9</b>]\n"
                                       "(0020,000e) UI [1.2.3.77]\n"),
                   pasta + QStringLiteral("/z-valido.dcm"));

    auto v = abrirVisor();
    v->carregarArquivo(pasta);
    QTableWidget* t = v->grdInfo;
    const struct {
        const char* tag;
        const char* nome;
        const char* valor;
    } esperados[] = {
        {"0008,0018", "SOP Instance UID", "1.2.3.4.5.6"},
        {"0008,0020", "Study Date", "15/03/2019"},
        {"0010,0010", "Patient's Name", "<b>Jos\xc3\xa9</b>"},
        {"0020,000E", "Series Instance UID", "1.2.3.77"},
    };
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.tag);
        const int l = linhaDaTag(t, QLatin1String(e.tag));
        ASSERT_GE(l, 0);
        EXPECT_EQ(t->item(l, 1)->text(), QLatin1String(e.nome));
        EXPECT_EQ(t->item(l, 2)->text().trimmed(), QString::fromUtf8(e.valor));
    }
    // The child read them: each crasher is named in the log, this process
    // lives on and reads again.
    const QString log = a.log();
    for (const char* n : kNocivos) EXPECT_TRUE(log.contains(pasta + "/" + n)) << n << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("z-valido"))) << "the good file was named as bad";
    const int linhasLidas = t->rowCount();
    v->carregarArquivo(pasta + QStringLiteral("/abort-5-bytes.dcm"));
    EXPECT_EQ(t->rowCount(), linhasLidas) << "a file: the first readable one of its folder";
    EXPECT_FALSE(QFileInfo::exists(pasta + "/dicom.xml")) << "reading writes nothing";
    salvarTela(v.get(), QStringLiteral("dicom-info-pasta.png"));

    // A folder without summary and without files, and a path that is not
    // there: an empty table.
    const QString vazia = pastaPessoal() + QStringLiteral("/estudos/vazia");
    ASSERT_TRUE(QDir().mkpath(vazia));
    v->carregarArquivo(vazia);
    EXPECT_EQ(t->rowCount(), 0);
    v->carregarArquivo(pastaPessoal() + QStringLiteral("/estudos/nao-existe"));
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(t->columnCount(), 3);
}

TEST(DicomInfo, AStudysDicomXmlIsShownInItsOrder) {
    AmbienteDicomInfo a;
    const QString estudo = pastaPessoal() + QStringLiteral("/estudos/Paciente 2");
    const ResumoDicom resumo{
        {"0010,0010", "Patient's Name", QString::fromUtf8("O'Brien & <João> \"Z\"")},
        {"0008,0020", "Study Date", "15/03/2019"},
        {"(0008,0060)", "Modality", "CT"},
    };
    ASSERT_TRUE(QDir().mkpath(estudo + QStringLiteral("_imagens")));
    ASSERT_TRUE(salvarResumoDicom(resumo, estudo + QStringLiteral("_imagens/dicom.xml")));
    auto v = abrirVisor();
    v->carregarArquivo(estudo);
    EXPECT_EQ(linhas(v->grdInfo), resumo);
}

// "Dicom Info" of the view menu: a new window over the main window per
// click, holding the open study's summary.
TEST(DicomInfo, TheMenuEntryShowsTheOpenStudysSummary) {
    JanelaRelatorios t;
    const ResumoDicom resumo{
        {"0010,0010", "Patient's Name", QStringLiteral("<b>x</b>")},
        {"0008,0060", "Modality", "CT"},
        {"0018,1150", "Exposure Time", "12"},
    };
    ASSERT_TRUE(salvarResumoDicom(resumo, t.pastaCaso + QStringLiteral("/dicom.xml")));
    // As opening the study does: its summary is read when first asked for.
    t.j.dados()->esquecerResumoDicom();
    ASSERT_TRUE(t.j.ui->actionDicom_Info->isVisible()) << "shown with a study";
    const int mensagens = t.r.roteiro.mostradas.size();

    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuExibir"), QStringLiteral("actionDicom_Info")));
    QList<CfrmDicomInfo*> janelas = t.j.findChildren<CfrmDicomInfo*>();
    ASSERT_EQ(janelas.size(), 1);
    CfrmDicomInfo* v = janelas[0];
    EXPECT_EQ(v->parentWidget(), &t.j);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->isWindow());
    EXPECT_EQ(linhas(v->grdInfo), resumo);
    EXPECT_EQ(linhas(v->grdInfo), *t.j.dados()->resumoDicom());
    EXPECT_EQ(t.r.roteiro.mostradas.size(), mensagens) << "no \"not available\" message";
    salvarTela(v, QStringLiteral("dicom-info-estudo.png"));

    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuExibir"), QStringLiteral("actionDicom_Info")));
    janelas = t.j.findChildren<CfrmDicomInfo*>();
    ASSERT_EQ(janelas.size(), 2) << "every request opens a new window";
    for (CfrmDicomInfo* w : janelas) EXPECT_TRUE(w->isVisible());
}
