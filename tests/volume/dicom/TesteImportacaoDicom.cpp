// A DICOM folder rewritten plain in place or into another folder, and
// imported into the program's volume files.

#include "AmbienteAberturaDicom.h"

#include "volume/ArquivosVolume.h"
#include "volume/ImportacaoDicom.h"
#include "volume/frmConverterLote.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>

#include <vtkImageData.h>
#include <vtkNew.h>

using ozra::teste::compararVolumes;
using ozra::teste::FabricaDicom;
using ozra::teste::gravarSerie;
using ozra::teste::OpcoesSerie;
using ozra::teste::referenciaVtk;
using ozra::teste::sintaxe;
using ozra::teste::VolumeReferencia;

namespace {

// Both helpers read files back from disk, so the tests judge what was really written and not only
// what a call returned.
class ImportacaoDicom : public AmbienteAberturaDicom {
protected:
    /// Every file under `pasta` with its bytes.
    static QMap<QString, QByteArray> conteudo(const QString& pasta) {
        // The keys are the paths that arvore lists, subfolder included, such as
        // "backup/IM000001.DCM". Two snapshots of a folder can then be compared name by name,
        // before and after a rewrite.
        QMap<QString, QByteArray> r;
        for (const QString& n : arvore(pasta)) r.insert(n, ozra::teste::lerArquivo(pasta + QLatin1Char('/') + n));
        return r;
    }
    static QByteArray valor(const QString& arquivo, quint16 g, quint16 e) {
        const auto c = ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalho(arquivo, {{g, e}});
        const auto* el = c.buscar(g, e);
        return el ? el->valor.trimmed() : QByteArray("<none>");
    }
};

// Runs the rewrite twice in the same folder and takes a snapshot around each run. The first run
// must move the originals aside. The second finds files that are already rewritten and must not
// put them over the originals in backup.
TEST_F(ImportacaoDicom, InPlaceKeepsTheOriginalsInBackupAndASecondRunLeavesThem) {
    const QString p = novaPasta(QStringLiteral("estudo"));
    OpcoesSerie o;
    o.fatias = 2;
    o.prefixo = QStringLiteral("IM");
    o.sufixo = QStringLiteral(".DCM");
    QStringList bons = gravarSerie(p, o);
    ASSERT_EQ(bons.size(), 2);
    // IM000001.DCM, IM000002.DCM, DICOMDIR, a name ending in a letter. (A
    // DICOMDIR names files without extension: it is made beside them.)
    const QString semExtensao = novaPasta(QStringLiteral("dicomdir"));
    // Only the suffix differs from the first series, so the DICOMDIR describes slices like the
    // ones beside which it is then placed.
    OpcoesSerie d = o;
    d.sufixo = QString();
    ASSERT_FALSE(gravarSerie(semExtensao, d).isEmpty());
    ASSERT_TRUE(ozra::teste::executarFerramenta(
        QStringLiteral("dcmmkdir"), {"+I", "+r", "+id", semExtensao, "+D", semExtensao + QStringLiteral("/DICOMDIR")}));
    ASSERT_TRUE(QFile::copy(semExtensao + QStringLiteral("/DICOMDIR"), p + QStringLiteral("/DICOMDIR")));
    // The slice belongs to the same series but its name has no number at the end. The rewrite must
    // pass it over: no backup copy, and the same bytes afterwards.
    ASSERT_TRUE(FabricaDicom::tomografia(o.serie, 9, 16).gravar(p + QStringLiteral("/scan_a.dcm")));
    // The reference copy and the snapshot have to be taken now, because the call below changes
    // this very folder and the plain originals could not be read from their first place any more.
    const QString plana = copiaLimpa(QStringLiteral("ref"), bons);
    const QMap<QString, QByteArray> antes = conteudo(p);

    // An empty target means in place. The second run passes the source folder itself as the target
    // and must behave the same way.
    ASSERT_TRUE(salvarVolumeInterno(p, QString(), 0, false, false, nullptr));
    // A rewritten slice takes the lower-case form of its name and its original goes to backup
    // under the old name: IM000001.DCM becomes im000001.dcm plus backup/IM000001.DCM. DICOMDIR and
    // scan_a.dcm have no entry under backup because they are not rewritten.
    const QStringList esperado{
        QStringLiteral("DICOMDIR"),     QStringLiteral("backup/IM000001.DCM"), QStringLiteral("backup/IM000002.DCM"),
        QStringLiteral("im000001.dcm"), QStringLiteral("im000002.dcm"),        QStringLiteral("scan_a.dcm")};
    EXPECT_EQ(arvore(p), esperado);
    const QMap<QString, QByteArray> depois = conteudo(p);
    for (const QString& n : {QStringLiteral("IM000001.DCM"), QStringLiteral("IM000002.DCM")})
        EXPECT_EQ(depois.value(QStringLiteral("backup/") + n), antes.value(n)) << n.toStdString();
    EXPECT_EQ(depois.value(QStringLiteral("DICOMDIR")), antes.value(QStringLiteral("DICOMDIR")));
    EXPECT_EQ(depois.value(QStringLiteral("scan_a.dcm")), antes.value(QStringLiteral("scan_a.dcm")));

    // Again: backup as it was; the rewritten files rewritten from themselves.
    ASSERT_TRUE(salvarVolumeInterno(p, p, 0, false, false, nullptr));
    EXPECT_EQ(arvore(p), esperado);
    const QMap<QString, QByteArray> segunda = conteudo(p);
    // Only the backup entries are held to the same bytes. The rewritten slices may be written
    // differently by a second run, so they are judged by their voxels below.
    for (const QString& n : esperado) {
        if (n.startsWith(QLatin1String("backup/"))) {
            EXPECT_EQ(segunda.value(n), depois.value(n)) << n.toStdString();
        }
    }
    // Just the two rewritten slices are copied out. With the backup folder or scan_a.dcm beside
    // them, the volume read would not be the one that the reference holds.
    const QString lidos =
        copiaLimpa(QStringLiteral("lidos"), {p + QStringLiteral("/im000001.dcm"), p + QStringLiteral("/im000002.dcm")});
    compararVolumes(referenciaVtk(lidos), referenciaVtk(plana));
}

// Three sources differ in one respect each: an empty tilt, a tilt of 15 and an implicit VR
// encoding. The rewrite must fill the first with 0 and leave the other two properties as they are.
TEST_F(ImportacaoDicom, RewriteFixesTheGantryTiltAndKeepsTheVrForm) {
    const QString p = novaPasta(QStringLiteral("origem"));
    // The file names end in a digit, unlike scan_a.dcm in the test above, which the rewrite left
    // alone.
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.5", 1).campo(0x0018, 0x1120, "DS", "").gravar(p + "/vazio1.dcm"));
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.5", 2).campo(0x0018, 0x1120, "DS", "15").gravar(p + "/quinze2.dcm"));
    ASSERT_TRUE(FabricaDicom::tomografia("1.2.5", 3).gravar(p + "/implicito3.dcm"));
    ASSERT_TRUE(
        ozra::teste::transcodificar({p + "/implicito3.dcm"}, QStringLiteral("dcmconv"), {"+ti", "{in}", "{out}"}));
    // This checks the premise: the source must be in Implicit VR Little Endian before the rewrite,
    // or finding that syntax in the target would prove nothing.
    ASSERT_EQ(sintaxe(p + "/implicito3.dcm"), "1.2.840.10008.1.2");
    // A source's private meta information is not carried into the rewritten
    // file.
    ASSERT_TRUE(
        ozra::teste::executarFerramenta(QStringLiteral("/usr/bin/python3"),
                                        {"-c",
                                         "import pydicom, sys\n"
                                         "d = pydicom.dcmread(sys.argv[1])\n"
                                         "d.file_meta.PrivateInformationCreatorUID = '1.2.826.0.1.3680043.2.1125.5'\n"
                                         "d.file_meta.PrivateInformation = b'ABCD'\n"
                                         "d.save_as(sys.argv[1])\n",
                                         p + "/vazio1.dcm"}));
    // The private creator has to be in the source first; otherwise its absence from the rewritten
    // file would pass for the wrong reason.
    ASSERT_EQ(valor(p + "/vazio1.dcm", 0x0002, 0x0100), QByteArray("1.2.826.0.1.3680043.2.1125.5"));
    const QString d = raiz + QStringLiteral("/destino");
    ASSERT_TRUE(salvarVolumeInterno(p, d, 0, false, false, nullptr));
    EXPECT_EQ(valor(d + "/vazio1.dcm", 0x0018, 0x1120), QByteArray("0"));
    EXPECT_EQ(valor(d + "/vazio1.dcm", 0x0002, 0x0100), QByteArray("<none>"));
    EXPECT_EQ(valor(d + "/vazio1.dcm", 0x0002, 0x0102), QByteArray("<none>"));
    // The transfer syntax is read twice, here as an element of the meta information through the
    // guard and below through the tool helper, so a header that only one reader understands would
    // show.
    EXPECT_EQ(valor(d + "/vazio1.dcm", 0x0002, 0x0010), QByteArray("1.2.840.10008.1.2.1"));
    EXPECT_EQ(valor(d + "/quinze2.dcm", 0x0018, 0x1120), QByteArray("15"));
    EXPECT_EQ(sintaxe(d + "/vazio1.dcm"), "1.2.840.10008.1.2.1");
    EXPECT_EQ(sintaxe(d + "/implicito3.dcm"), "1.2.840.10008.1.2");
    // Into another folder the source stays as it was, with no backup.
    EXPECT_EQ(arvore(p), (QStringList{"implicito3.dcm", "quinze2.dcm", "vazio1.dcm"}));
    // The one-file form: true means it failed.
    EXPECT_FALSE(corrigirArquivoDicom(p + "/vazio1.dcm", d + "/outro.dcm"));
    EXPECT_TRUE(corrigirArquivoDicom(p + "/nao-existe.dcm", d + "/nada.dcm"));
    // A failed rewrite must not leave an empty or partial file under the target name.
    EXPECT_FALSE(QFile::exists(d + "/nada.dcm"));
}

// The import is checked against a volume that VTK reads from the same DICOM files, so the expected
// voxels do not come from the code under test.
TEST_F(ImportacaoDicom, ImportWritesTheVolumeFilesOfTheLevelAndTheSummary) {
    const QString origem = novaPasta(QStringLiteral("serie"));
    OpcoesSerie o;
    o.fatias = 6;
    o.lado = 20;
    ASSERT_FALSE(gravarSerie(origem, o).isEmpty());
    const VolumeReferencia ref = referenciaVtk(origem);
    // Level 0 writes the full volume alone. A level above it writes the reduced volume instead,
    // and the full flag asks for both, so level 2 gives VolumeComp.dquz alone or the pair.
    const struct {
        int nivel;
        bool completo;
        bool volume, comp;
    } casos[] = {{0, false, true, false}, {2, false, false, true}, {2, true, true, true}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "level " << c.nivel << " full " << c.completo);
        // Each case gets its own target, since a file left by an earlier case would satisfy or
        // break the existence checks of the next one.
        const QString alvo = raiz + QStringLiteral("/alvo%1").arg(++n);
        QString erro;
        // The fourth argument turns the call from a rewrite into an import. Its output goes to the
        // target's name with "_Imagens" added, not to the target folder itself.
        ASSERT_TRUE(salvarVolumeInterno(origem, alvo, c.nivel, true, c.completo, nullptr, &erro)) << erro.toStdString();
        const QString imagens = alvo + QStringLiteral("_Imagens");
        EXPECT_EQ(QFile::exists(imagens + "/Volume.dquz"), c.volume);
        EXPECT_EQ(QFile::exists(imagens + "/VolumeComp.dquz"), c.comp);
        EXPECT_TRUE(ozra::teste::lerArquivo(imagens + "/Dicom.xml").contains("<DicomInfo>"));
        if (c.volume) {
            vtkNew<vtkImageData> lido;
            ASSERT_TRUE(ozra::volume::lerMetaImage(imagens + "/Volume.dquz", lido));
            VolumeReferencia v = ozra::teste::deVtk(lido);
            // The full volume must match voxel for voxel, with no tolerance, because level 0 and
            // the full flag both promise the data unreduced.
            EXPECT_EQ(v.voxels, ref.voxels);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(v.dim[i], ref.dim[i]);
        }
        if (c.comp) {
            vtkNew<vtkImageData> lido;
            ASSERT_TRUE(ozra::volume::lerMetaImage(imagens + "/VolumeComp.dquz", lido));
            // Level 2: 0.6 of the size along each axis.
            EXPECT_EQ(lido->GetDimensions()[0], 12);
        }
    }
}

// Every file in the source is unreadable as a slice. The import must report failure with a text
// and leave neither a volume nor a summary, although the full flag asks for every file.
TEST_F(ImportacaoDicom, ATargetWithNoVolumeGetsNoVolumeFiles) {
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    // Without this check an absent folder of samples would leave only the text file, and the test
    // would pass without having tried the files that matter.
    ASSERT_FALSE(nocivos.isEmpty());
    const QString p = copiarPasta(nocivos, QStringLiteral("nocivos"));
    ozra::teste::gravarArquivo(p + QStringLiteral("/texto1.dcm"), "not DICOM");
    const QString alvo = raiz + QStringLiteral("/alvo");
    QString erro;
    // The call has to return at all: the files that crash GDCM must not take the test process with
    // them.
    EXPECT_FALSE(salvarVolumeInterno(p, alvo, 0, true, true, nullptr, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(alvo + QStringLiteral("_Imagens/Volume.dquz")));
    EXPECT_FALSE(QFile::exists(alvo + QStringLiteral("_Imagens/Dicom.xml")));
    // The source is as it was.
    EXPECT_EQ(arvore(p), arvore(nocivos) + QStringList{QStringLiteral("texto1.dcm")});
}

// Below a hundred files the dialog must keep the value it was given, and from a hundred on it must
// end at 99, however many files there are.
TEST_F(ImportacaoDicom, ProgressMovesOnlyWithAHundredFilesOrMore) {
    const struct {
        int arquivos;
        int valorFinal;
    } casos[] = {{5, 0}, {100, 99}, {250, 99}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivos);
        const QString p = novaPasta(QStringLiteral("p%1").arg(++n));
        OpcoesSerie o;
        o.fatias = c.arquivos;
        // Slices of 4 by 4 keep the case of 250 files quick; the progress depends on the number of
        // files here, not on their size.
        o.lado = 4;
        ASSERT_EQ(gravarSerie(p, o).size(), c.arquivos);
        QProgressDialog progresso;
        progresso.setRange(0, 100);
        // A new dialog has the value -1, so it is set to 0 first and "did not move" can be read as
        // 0. At the maximum of 100 Qt's default auto-reset would clear the value, which is why the
        // highest final value expected is 99.
        progresso.setValue(0);
        ASSERT_TRUE(salvarVolumeInterno(p, raiz + QStringLiteral("/d%1").arg(n), 0, false, false, &progresso));
        EXPECT_EQ(progresso.value(), c.valorFinal);
        // The progress steps must not cost a file: as many come out as went in.
        EXPECT_EQ(QDir(raiz + QStringLiteral("/d%1").arg(n)).entryList(QDir::Files).size(), c.arquivos);
    }
}

}  // namespace

// The batch converter builds its output folder from this name, as in "0-A_Imagens", so a result
// with a separator or ".." would lead out of the target. "x\y/z" is cut after its last "\",
// leaving "y/z", and the "/" left becomes "_". An empty last component, as in "/tmp/", also
// becomes "_".
TEST(ConverterLote, TheFolderNameIsTheLastComponentBySeparatorAndOneSafeName) {
    const struct {
        const char* linha;
        const char* nome;
    } casos[] = {
        {"C:\\dicom\\A", "A"},
        {"/home/u/dicom/A", "A"},
        {"D:/exames/B", "B"},
        {"\\\\servidor\\exames\\B", "B"},
        {"sozinha", "sozinha"},
        // A "\" after the first character wins over the "/" that follow it:
        // what is left is still one name, never a path.
        {"x\\y/z", "y_z"},
        {"/tmp/..", "_"},
        {"/tmp/", "_"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(frmConverterLote::nomePasta(QString::fromUtf8(c.linha)), QString::fromUtf8(c.nome)) << c.linha;
}

TEST_F(ImportacaoDicom, TheBatchConverterStartsOnTheSettingsTargetAndCompressionTwoInTheUsersLanguage) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // The settings object is shared by the whole program, so the two values changed here are kept
    // and put back at the end for the tests that follow.
    const QString idioma = cfg->idioma, destino = cfg->caminhoDicom;
    cfg->caminhoDicom = QStringLiteral("/dados/dicom");
    cfg->idioma = QStringLiteral("pt-BR");
    {
        // The form is built after the language is set and destroyed before it changes. Each
        // language is thus tried on a new form, with no text left from the one before.
        frmConverterLote f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Converter Lote"));
        EXPECT_EQ(f.txtDestino->text(), QStringLiteral("/dados/dicom"));
        ASSERT_EQ(f.cmbCompactacao->count(), 9);
        // The first item is "do not generate", so the index of an item is the level it stands for
        // and index 2 is level 2.
        EXPECT_EQ(f.cmbCompactacao->currentIndex(), 2);
        EXPECT_EQ(f.cmbCompactacao->itemText(0), QString::fromUtf8("Não gerar"));
        EXPECT_FALSE(f.chkCompleto->isChecked());
        // The function takes a position counted from zero and shows it counted from one: index 1
        // of 3 reads as 2/3.
        EXPECT_EQ(frmConverterLote::textoProgresso(1, 3), QStringLiteral("Convertendo 2/3"));
    }
    cfg->idioma = QStringLiteral("en-US");
    {
        frmConverterLote f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Batch converter"));
        EXPECT_EQ(f.cmbCompactacao->itemText(0), QStringLiteral("Do not generate"));
        EXPECT_EQ(frmConverterLote::textoProgresso(1, 3), QStringLiteral("Converting 2/3"));
    }
    cfg->idioma = idioma;
    cfg->caminhoDicom = destino;
}

// Tried as a user would: two good folders with a folder of files that crash
// GDCM and an empty line between them, converted by the button.
TEST_F(ImportacaoDicom, TheBatchConverterConvertsEachListedFolderAndNamesTheOnesThatFail) {
    OpcoesSerie o;
    o.fatias = 4;
    o.lado = 16;
    const QString a = novaPasta(QStringLiteral("lote/A"));
    const QString b = novaPasta(QStringLiteral("lote/B"));
    ASSERT_FALSE(gravarSerie(a, o).isEmpty());
    ASSERT_FALSE(gravarSerie(b, o).isEmpty());
    const QString nocivos = copiarPasta(ozra::teste::pastaArquivosNocivos(), QStringLiteral("lote/nocivos"));
    const QString alvo = raiz + QStringLiteral("/T");
    struct Caso {
        int item;
        bool completo;
        bool volume, comp;
    };
    // The same three combinations as in the import test, now reached through the form's list and
    // check box, so the form must hand both on unchanged.
    const Caso casos[] = {{0, false, true, false}, {2, false, false, true}, {2, true, true, true}};
    int rodada = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " full " << c.completo);
        // A new target for each round, T1 to T3, keeps the files of one combination out of the
        // checks of the next.
        const QString destino = alvo + QString::number(++rodada);
        frmConverterLote f;
        // The folder is added by the "+" button from a file the user picks.
        roteiro.responderArquivo(a + QStringLiteral("/") + QDir(a).entryList(QDir::Files).first());
        // The answer is queued before the click because the file question is asked while the click
        // is being handled. The user picks a file, but the list must receive the folder that holds
        // it.
        f.btnAdd->click();
        ASSERT_EQ(f.txtPastas->toPlainText(), a);
        f.txtPastas->appendPlainText(nocivos + QStringLiteral("\n\n") + b);
        f.txtDestino->setText(destino);
        f.cmbCompactacao->setCurrentIndex(c.item);
        f.chkCompleto->setChecked(c.completo);
        // Clearing the record here lets the check below count only the messages of this
        // conversion.
        roteiro.mostradas.clear();
        f.btnConverter->click();
        for (const QString& pasta :
             {destino + QStringLiteral("/0-A_Imagens"), destino + QStringLiteral("/3-B_Imagens")}) {
            EXPECT_EQ(QFile::exists(pasta + QStringLiteral("/Volume.dquz")), c.volume) << pasta.toStdString();
            EXPECT_EQ(QFile::exists(pasta + QStringLiteral("/VolumeComp.dquz")), c.comp) << pasta.toStdString();
        }
        EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/1-nocivos_Imagens/Volume.dquz")));
        EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/1-nocivos_Imagens/VolumeComp.dquz")));
        EXPECT_TRUE(QDir(destino).entryList({QStringLiteral("2-*")}, QDir::AllEntries).isEmpty())
            << "the empty line converts nothing";
        // One message closes the whole batch. A failing folder does not interrupt with a message
        // of its own; it is named in this last one, and B after it is still converted.
        ASSERT_EQ(roteiro.mostradas.size(), 1);
        const QString fim = roteiro.mostradas.first().texto;
        EXPECT_TRUE(fim.startsWith(textoIdioma(QStringLiteral("Convertido!"), QStringLiteral("Converted!"))))
            << fim.toStdString();
        EXPECT_TRUE(fim.contains(nocivos)) << "the failed folder is named: " << fim.toStdString();
        EXPECT_FALSE(fim.contains(a + QLatin1Char(' ')) || fim.contains(b + QLatin1Char(' ')));
    }
}
