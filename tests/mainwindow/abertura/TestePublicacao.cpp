// The case leaving the workstation, as a user does it: a 64³ phantom series
// opened in the window, the publish window opened with its toolbar button
// (btnExportar) and driven through its own buttons and check boxes: the
// volume at a compaction level with its side file, the case archive, the
// CD copy, the current image as DICOM, the publish set in the image folder
// with the ZIP of the series. Every file is read back: volumes by the
// program's readers, archives by GNU tar, python3's zipfile and the checked
// unpacker, DICOM by pydicom and dcmdump. The three tabs are saved in
// Portuguese and English under the build folder's screenshots/publicacao/.

#include "../ui/ApoioAbertura.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Traducao.h"
#include "captures/CfrmGravador.h"
#include "captures/PublicacaoCaso.h"
#include "mainwindow/ui/PacoteCaso.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/DescompactacaoPacote.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/PastaSomenteLeitura.h"
#include "support/dicom/FabricaDicom.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkNew.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <sys/stat.h>

using namespace ozra::teste;

namespace {

constexpr int kLado = 64;

/// A 64³ CT series: a gradient (1000 + 4x + 2y) with a bright block in the
/// lower slices, so that flips in y and z both show.
QStringList gravarFantasma64(const QString& pasta) {
    QDir().mkpath(pasta);
    QStringList r;
    for (int z = 0; z < kLado; ++z) {
        QByteArray px;
        for (int y = 0; y < kLado; ++y)
            for (int x = 0; x < kLado; ++x) {
                const bool bloco = x >= 10 && x < 30 && y >= 12 && y < 40 && z >= 4 && z < 20;
                const int v = bloco ? 3000 : 1000 + 4 * x + 2 * y;
                px.append(static_cast<char>(v & 0xff));
                px.append(static_cast<char>((v >> 8) & 0xff));
            }
        const QString nome = pasta + QStringLiteral("/corte%1.dcm").arg(z, 3, 10, QLatin1Char('0'));
        if (!FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.118", z + 1, kLado)
                 .campo(0x7FE0, 0x0010, "OW", px)
                 .gravar(nome))
            return {};
        r << nome;
    }
    return r;
}

/// The dimensions of a volume file, read back by the program's reader.
std::array<int, 3> dimensoes(const QString& arquivo) {
    vtkNew<vtkImageData> img;
    QString erro;
    const bool ok = arquivo.endsWith(QLatin1String(".dfx")) ? ozra::volume::lerImagemXml(arquivo, img, &erro)
                                                            : ozra::volume::lerMetaImage(arquivo, img, &erro);
    if (!ok) return {-1, -1, -1};
    int d[3];
    img->GetDimensions(d);
    return {d[0], d[1], d[2]};
}

QJsonObject lerDef(const QString& volume) {
    return QJsonDocument::fromJson(lerArquivo(volume + QStringLiteral(".def"))).object();
}

/// Standard output of a program run with an argument list.
QString executar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Publicacao : public ::testing::Test {
protected:
    void SetUp() override {
        cfg = prepararAbertura();
        antes = CInteracaoUsuario::instalar(&roteiro);
        raiz = pastaPessoal() + QStringLiteral("/publicacao-") +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        // Each test starts without the window's settings.
        QSettings s(cfg->caminhoIni, QSettings::IniFormat);
        s.remove(QStringLiteral("CD"));
        cfg->caminhoImagens = raiz + QStringLiteral("/imagens");
    }
    void TearDown() override {
        CInteracaoUsuario::instalar(antes);
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
    }

    /// The phantom opened in `j`, its case named and numbered; null on failure.
    CVolumeCTR* abrir(QUZ3dView& j, const char* paciente = "Ana Maria") {
        dicom = raiz + QStringLiteral("/serie");
        if (gravarFantasma64(dicom).size() != kLado || !mostrarJanela(j)) return nullptr;
        j.podeExecutar(dicom);
        CVolumeCTR* e = j.estudo();
        if (!e || !e->caso) return nullptr;
        RegistroCaso::definirTexto(e->caso->paciente, QString::fromUtf8(paciente));
        RegistroCaso::definirTexto(e->caso->aparelho, QStringLiteral("CT/X 1"));
        e->caso->angx = 1.5;
        e->caso->seqAtend = 7;
        e->alterado = false;
        QDir().mkpath(e->pastaCaso);
        return e;
    }
    /// The publish window the toolbar button opens: the newest visible one.
    CfrmGravador* abrirJanela(QUZ3dView& j) {
        const int antes = j.findChildren<CfrmGravador*>().size();
        j.findChild<QAbstractButton*>(QStringLiteral("btnExportar"))->click();
        const auto todas = j.findChildren<CfrmGravador*>(QStringLiteral("frmGravador"));
        if (todas.size() != antes + 1 || !todas.last()->isVisible()) return nullptr;
        return todas.last();
    }
    static void clicar(QWidget* w, const char* nome) {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(nome));
        ASSERT_TRUE(b) << nome;
        b->click();
    }
    static void marcar(QWidget* w, const char* nome, bool marcado) {
        auto* c = w->findChild<QCheckBox*>(QString::fromLatin1(nome));
        ASSERT_TRUE(c) << nome;
        if (c->isChecked() != marcado) c->click();
    }
    static QSlider* slider(QWidget* w) { return w->findChild<QSlider*>(QStringLiteral("sldCompactacao")); }
    static QString local(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lblLocal"))->text(); }
    void destino(QWidget* w, const QString& pasta) {
        auto* t = w->findChild<QLineEdit*>(QStringLiteral("txtPasta"));
        t->setText(pasta);
        emit t->editingFinished();
    }
    QStringList mensagens() {
        QStringList r;
        for (const auto& m : roteiro.mostradas) r << m.texto;
        roteiro.mostradas.clear();
        return r;
    }
    QVariant grupoCD(const QString& chave) {
        QSettings s(cfg->caminhoIni, QSettings::IniFormat);
        return s.value(QStringLiteral("CD/") + chave);
    }

    CConfiguracaoGlobal* cfg = nullptr;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
    QString raiz, dicom;
};

// The slider selects "only the compacted file"; the overwrite question
// guards every mode; the compacted file replaces the full-size one only once
// it is whole; each volume has its side file; the settings are written only
// by a run that wrote; a failed write leaves the earlier file and is told.
TEST_F(Publicacao, TheVolumeIsWrittenAtTheChosenCompactionWithItsSideFile) {
    QUZ3dView j;
    CVolumeCTR* e = abrir(j);
    ASSERT_TRUE(e);
    CfrmGravador* g = abrirJanela(j);
    ASSERT_TRUE(g);
    auto* somente = g->findChild<QCheckBox*>(QStringLiteral("chkSomenteCompactado"));
    EXPECT_FALSE(somente->isEnabled());
    slider(g)->setValue(3);
    EXPECT_TRUE(somente->isEnabled() && somente->isChecked());
    EXPECT_EQ(g->findChild<QLabel*>(QStringLiteral("label_3"))->text(), "3");
    slider(g)->setValue(0);
    EXPECT_FALSE(somente->isEnabled() || somente->isChecked());

    const QString cheio = e->pastaCaso + QStringLiteral("/Volume.dquz");
    const QString comp = e->pastaCaso + QStringLiteral("/VolumeComp.dquz");
    ASSERT_TRUE(e->exportarVolume(cheio, 0, true, false, 0));
    const QByteArray anterior = lerArquivo(cheio);
    slider(g)->setValue(3);
    mensagens();
    // No: nothing written, the settings untouched.
    roteiro.responder(CInteracaoUsuario::Nao);
    clicar(g, "btnGerar");
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(comp));
    EXPECT_EQ(lerArquivo(cheio), anterior);
    EXPECT_FALSE(grupoCD(QStringLiteral("GravarCompactacaoCT_X 1")).isValid());
    // Yes: only the 32³ compacted file and its side file.
    roteiro.responder(CInteracaoUsuario::Sim);
    clicar(g, "btnGerar");
    const QStringList ditas = mensagens();
    ASSERT_EQ(ditas.size(), 2);
    EXPECT_TRUE(ditas.last().contains(textoIdioma("foi gerado", "was generated"))) << ditas.last().toStdString();
    EXPECT_TRUE(ditas.last().contains(comp));
    EXPECT_FALSE(QFileInfo::exists(cheio));
    EXPECT_EQ(dimensoes(comp), (std::array<int, 3>{32, 32, 32}));
    QJsonObject def = lerDef(comp);
    EXPECT_EQ(def.value("Compactacao").toInt(-1), 3);
    EXPECT_DOUBLE_EQ(def.value("ax").toDouble(), 1.5);
    EXPECT_TRUE(def.value("ay").isDouble() && def.value("az").isDouble());
    EXPECT_TRUE(def.value("original").toBool());
    EXPECT_FALSE(def.value("cortar").toBool(true));
    EXPECT_EQ(grupoCD(QStringLiteral("GravarCompactacaoCT_X 1")).toInt(), 3);
    // The level is remembered for the scanner: a new window opens at it.
    CfrmGravador* outra = abrirJanela(j);
    ASSERT_TRUE(outra);
    EXPECT_EQ(slider(outra)->value(), 3);
    outra->close();

    // Level 0: the full-size file at 64³, "Compactacao" 0.
    slider(g)->setValue(0);
    clicar(g, "btnGerar");
    EXPECT_EQ(dimensoes(cheio), (std::array<int, 3>{64, 64, 64}));
    EXPECT_EQ(lerDef(cheio).value("Compactacao").toInt(-1), 0);
    mensagens();

    // A folder that cannot be written: told, and the volume before stays.
    const QByteArray inteiro = lerArquivo(cheio);
    {
        PastaSomenteLeitura fechada(e->pastaCaso);
        if (!fechada.ativa()) GTEST_SKIP() << "no read-only folder here";
        roteiro.responder(CInteracaoUsuario::Sim);
        clicar(g, "btnGerar");
    }
    const QStringList falha = mensagens();
    ASSERT_EQ(falha.size(), 2);
    EXPECT_TRUE(falha.last().contains(textoIdioma("Não foi possível", "Could not"))) << falha.last().toStdString();
    EXPECT_EQ(lerArquivo(cheio), inteiro);
}

// The CD copy: the default folder in the base folder, a destination made of
// safe parts, a second copy beside the first, no overwrite without the
// patient folder, and the notice that no disc is written.
TEST_F(Publicacao, TheCdCopyGoesToASafeFolderAndNeverOverwrites) {
    QUZ3dView j;
    CVolumeCTR* e = abrir(j, "Dr. O'Neil, J: Ana");
    ASSERT_TRUE(e);
    RegistroCaso::definirTexto(e->caso->indicacao, QStringLiteral("../Orto"));
    // The base folder as the program has it by default: "quz" in HOME.
    const QString base = cfg->pastaBase;
    cfg->pastaBase = QDir::homePath() + "/quz";
    CfrmGravador* g = abrirJanela(j);
    cfg->pastaBase = base;
    ASSERT_TRUE(g);
    // No group "CD": the defaults.
    EXPECT_EQ(g->findChild<QLineEdit*>(QStringLiteral("txtPasta"))->text().toStdString(),
              (QDir::homePath() + "/quz/CD/").toStdString());
    EXPECT_TRUE(g->findChild<QCheckBox*>(QStringLiteral("chkSeparaPaciente"))->isChecked());
    EXPECT_FALSE(g->findChild<QCheckBox*>(QStringLiteral("chkSepararDentista"))->isChecked());
    EXPECT_EQ(slider(g)->value(), 0);

    const QString cd = raiz + QStringLiteral("/CD/");
    destino(g, cd);
    EXPECT_EQ(local(g), cd + "Dr ONeil J Ana_Imagens/");
    marcar(g, "chkSepararDentista", true);
    EXPECT_EQ(local(g), cd + "_Orto/Dr ONeil J Ana_Imagens/");
    marcar(g, "chkSepararDentista", false);

    ASSERT_TRUE(salvarCaso(e->pastaCaso + "/paciente.cef", *e->pontos, *e->caso));
    marcar(g, "chkPrepararCD", true);
    mensagens();
    roteiro.responder(CInteracaoUsuario::Nao);  // do not open the copy
    clicar(g, "btnCriar");
    const QString primeira = cd + "Dr ONeil J Ana_Imagens/";
    EXPECT_EQ(dimensoes(primeira + "Volume.dquz"), (std::array<int, 3>{64, 64, 64}));
    EXPECT_EQ(lerArquivo(primeira + "paciente.cef"), lerArquivo(e->pastaCaso + "/paciente.cef"));
    const QStringList ditas = mensagens();
    ASSERT_FALSE(ditas.isEmpty());
    EXPECT_TRUE(ditas.join("\n").contains(primeira)) << ditas.join("\n").toStdString();  // no disc: the folder

    // The second copy: "-1" before "_Imagens".
    marcar(g, "chkPrepararCD", false);
    roteiro.responder(CInteracaoUsuario::Sim);  // overwrite the case's volume
    roteiro.responder(CInteracaoUsuario::Nao);
    clicar(g, "btnCriar");
    EXPECT_TRUE(QFileInfo::exists(cd + "Dr ONeil J Ana-1_Imagens/Volume.dquz"));

    // Without the patient folder the copies go into the root and skip what is there.
    marcar(g, "chkSeparaPaciente", false);
    EXPECT_EQ(local(g), cd);
    QDir().mkpath(cd);
    gravarArquivo(cd + "Volume.dquz", "de antes");
    roteiro.responder(CInteracaoUsuario::Sim);
    roteiro.responder(CInteracaoUsuario::Nao);
    clicar(g, "btnCriar");
    EXPECT_EQ(lerArquivo(cd + "Volume.dquz"), "de antes");
    EXPECT_TRUE(QFileInfo::exists(cd + "paciente.cef"));
    EXPECT_EQ(grupoCD("SeparaPaciente").toString(), "N");
    EXPECT_EQ(grupoCD("pastaCD").toString(), cd);
}

// The DICOM folder copied into the CD holds no links, devices or FIFOs: a
// link cycle or a link to "/" copies nothing more.
TEST(CopiaPasta, PlainFilesAndFoldersOnly) {
    const QString raiz = pastaPessoal() + QStringLiteral("/copia-pasta");
    QDir(raiz).removeRecursively();
    QDir().mkpath(raiz + "/origem/sub");
    gravarArquivo(raiz + "/origem/a.dcm", "a");
    gravarArquivo(raiz + "/origem/.oculto", "o");
    gravarArquivo(raiz + "/origem/sub/b.dcm", "b");
    QFile::link("/", raiz + "/origem/raiz");
    QFile::link("/etc/passwd", raiz + "/origem/passwd");
    QFile::link(raiz + "/origem", raiz + "/origem/sub/ciclo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(raiz + "/origem/fila").constData(), 0600), 0);
    ASSERT_TRUE(copiarPasta(raiz + "/origem", raiz + "/alvo"));
    QStringList achados;
    QDirIterator it(raiz + "/alvo", QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) achados << it.next().mid(raiz.size() + 6);
    achados.sort();
    EXPECT_EQ(achados, (QStringList{".oculto", "a.dcm", "sub", "sub/b.dcm"}));
    // The target must be new.
    EXPECT_FALSE(copiarPasta(raiz + "/origem", raiz + "/alvo"));
}

// The current image as a derived DICOM series in the destination without
// "_Imagens": one file per slice, flipped along y and z, read back by
// pydicom and dcmdump.
TEST_F(Publicacao, TheCurrentImageGoesOutAsAFlippedDicomSeries) {
    QUZ3dView j;
    CVolumeCTR* e = abrir(j);
    ASSERT_TRUE(e);
    CfrmGravador* g = abrirJanela(j);
    ASSERT_TRUE(g);
    const QString cd = raiz + QStringLiteral("/CD/");
    destino(g, cd);
    clicar(g, "btnReverter");
    const QString pasta = cd + "Ana Maria/";
    EXPECT_FALSE(QFileInfo::exists(cd + "Ana Maria_Imagens"));
    const QStringList arquivos = QDir(pasta).entryList({"ozradx*.dcm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), kLado);
    EXPECT_EQ(arquivos.first(), "ozradx000.dcm");
    EXPECT_EQ(arquivos.last(), "ozradx063.dcm");
    const QString dump = executar("dcmdump", {pasta + "ozradx000.dcm"});
    EXPECT_TRUE(dump.contains("(0028,0010) US 64")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("(0010,0010)")) << "the summary's elements are copied";
    // The files hold the image's slices and rows the other way round (file
    // slice i is image slice 63 - i, row r image row 63 - r), every voxel in
    // its place: the series reads as the scanner wrote it.
    const QString script = QStringLiteral(
        "import pydicom,sys\n"
        "d=sys.argv[1]\n"
        "v=[]\n"
        "for f,r,c in ((0,0,0),(10,20,15),(50,20,15),(10,60,2)):\n"
        "  v.append(str(int(pydicom.dcmread(d+'ozradx%03d.dcm'%f).pixel_array[r][c])))\n"
        "print(' '.join(v))\n");
    vtkImageData* img = e->imagemAtual();
    const auto voxel = [img](int f, int r, int c) {
        return QString::number(int(img->GetScalarComponentAsDouble(c, kLado - 1 - r, kLado - 1 - f, 0)));
    };
    const QString esperado =
        QStringList{voxel(0, 0, 0), voxel(10, 20, 15), voxel(50, 20, 15), voxel(10, 60, 2)}.join(' ');
    EXPECT_EQ(executar("/usr/bin/python3", {"-c", script, pasta}).trimmed().toStdString(), esperado.toStdString());
    // The block lies in one of the two files only: the slices were turned.
    EXPECT_NE(voxel(10, 20, 15), voxel(50, 20, 15));
}

// The publish set under the attendance number, the ZIP of the series, and
// the refusals: unsaved changes, no attendance number.
TEST_F(Publicacao, ThePublishSetLandsUnderTheAttendanceNumberWithTheDicomZip) {
    QUZ3dView j;
    CVolumeCTR* e = abrir(j);
    ASSERT_TRUE(e);
    CfrmGravador* g = abrirJanela(j);
    ASSERT_TRUE(g);
    const QString base = raiz + QStringLiteral("/imagens/000/000007");
    EXPECT_EQ(g->findChild<QLabel*>(QStringLiteral("lblCodigo"))->text(), base);
    mensagens();

    e->alterado = true;
    clicar(g, "btnPublicar");
    EXPECT_EQ(mensagens(),
              QStringList{textoIdioma("Salve o paciente antes de publicar", "Save the project before publishing")});
    e->alterado = false;
    e->caso->seqAtend = 0;
    clicar(g, "btnPublicar");
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(raiz + "/imagens/000/000000"));
    e->caso->seqAtend = 7;

    ASSERT_TRUE(salvarCaso(e->pastaCaso + "/paciente.cef", *e->pontos, *e->caso));
    gravarArquivo(e->pastaCaso + "/posicao.dat", "posicao");
    gravarArquivo(e->pastaCaso + "/dicom.xml", "<dicom/>");
    slider(g)->setValue(1);
    marcar(g, "chkZipDicom", true);
    EXPECT_TRUE(g->findChild<QComboBox*>(QStringLiteral("cmbComplemento"))->isEnabled());
    clicar(g, "btnPublicar");
    const QString zip = base + "DCM.zip";
    EXPECT_EQ(mensagens(),
              (QStringList{textoIdioma("Publicado!", "Published!"), textoIdioma("Gerado ", "Generated ") + zip}));
    EXPECT_TRUE(QFileInfo(base).isDir());
    EXPECT_EQ(dimensoes(base + ".dquz"), (std::array<int, 3>{45, 45, 45}));
    EXPECT_EQ(dimensoes(base + ".dfx"), (std::array<int, 3>{45, 45, 45}));
    EXPECT_EQ(lerArquivo(base + ".cef"), lerArquivo(e->pastaCaso + "/paciente.cef"));
    EXPECT_EQ(lerArquivo(base + "pos.dat"), "posicao");
    EXPECT_EQ(lerArquivo(base + "dicom.xml"), "<dicom/>");
    EXPECT_FALSE(QFileInfo::exists(base + ".plan"));
    EXPECT_FALSE(QFileInfo::exists(base + "filtros.dat"));

    // The ZIP lists the series, for python3's zipfile and for the checked unpacker.
    const QString nomes =
        executar("/usr/bin/python3", {"-c",
                                      "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
                                      "print(' '.join(sorted(n for n in z.namelist() if n.endswith('.dcm'))))",
                                      zip});
    EXPECT_EQ(nomes.trimmed().split(' ').size(), kLado) << nomes.toStdString();
    EXPECT_TRUE(nomes.startsWith("./corte000.dcm") || nomes.startsWith("corte000.dcm")) << nomes.toStdString();
    const QString volta = raiz + "/volta";
    QString erro;
    ASSERT_TRUE(ozra::plataforma::descompactarPacote(zip, volta, kLimiteMembroPacote, kLimiteTotalPacote, &erro))
        << erro.toStdString();
    EXPECT_EQ(lerArquivo(volta + "/corte031.dcm"), lerArquivo(dicom + "/corte031.dcm"));

    // Publishing again replaces the set; a file the case lost is no longer published.
    QFile::remove(e->pastaCaso + "/posicao.dat");
    gravarArquivo(e->pastaCaso + "/dicom.xml", "<dicom novo/>");
    marcar(g, "chkZipDicom", false);
    clicar(g, "btnPublicar");
    EXPECT_EQ(mensagens(), QStringList{textoIdioma("Publicado!", "Published!")});
    EXPECT_FALSE(QFileInfo::exists(base + "pos.dat"));
    EXPECT_EQ(lerArquivo(base + "dicom.xml"), "<dicom novo/>");

    // An image folder that cannot be written: told, the files before whole.
    const QByteArray volume = lerArquivo(base + ".dquz");
    {
        PastaSomenteLeitura fechada(raiz + "/imagens/000");
        if (!fechada.ativa()) GTEST_SKIP() << "no read-only folder here";
        clicar(g, "btnPublicar");
    }
    const QStringList falha = mensagens();
    ASSERT_EQ(falha.size(), 1);
    EXPECT_TRUE(falha.first().contains(base + ".dquz")) << falha.first().toStdString();
    EXPECT_EQ(lerArquivo(base + ".dquz"), volume);
}

// The case archive, packed beside the window and told once whole: GNU tar
// lists the volume and the case file at its top, the links and the FIFO
// are left out, and the archive opens as the same study.
TEST_F(Publicacao, TheCaseArchiveIsToldWhenWholeAndOpensAsTheSameStudy) {
    QUZ3dView j;
    CVolumeCTR* e = abrir(j);
    ASSERT_TRUE(e);
    const QString caso = e->pastaCaso;
    ASSERT_TRUE(salvarCaso(caso + "/paciente.cef", *e->pontos, *e->caso));
    QFile::link("/etc/passwd", caso + "/passwd");
    QFile::link(caso, caso + "/ciclo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(caso + "/fila").constData(), 0600), 0);
    CfrmGravador* g = abrirJanela(j);
    ASSERT_TRUE(g);
    marcar(g, "chkGeraEZIP", true);
    mensagens();
    clicar(g, "btnGerar");
    const QString arquivo = caso + "_Ana_Maria.ezip";
    // The volume's message first; the archive's only once it is whole.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(arquivo), 30000);
    const QStringList lista = executar("tar", {"-tf", arquivo}).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lista.contains("./Volume.dquz")) << lista.join(' ').toStdString();
    EXPECT_TRUE(lista.contains("./paciente.cef"));
    for (const char* fora : {"./passwd", "./ciclo", "./fila"}) EXPECT_FALSE(lista.contains(fora)) << fora;

    // "Somente o ezip": the archive alone, told when whole.
    QFile::remove(arquivo);
    marcar(g, "chkSomenteEzip", true);
    mensagens();
    clicar(g, "btnGerarEzip");
    QTRY_COMPARE_WITH_TIMEOUT(roteiro.mostradas.size(), 1, 30000);
    EXPECT_TRUE(mensagens().first().contains(arquivo));
    ASSERT_TRUE(QFileInfo::exists(arquivo));

    const QString volume = j.descompactaEzip(arquivo);
    ASSERT_FALSE(volume.isEmpty());
    EXPECT_EQ(j.podeExecutar(volume), 0);
    ASSERT_TRUE(j.estudo());
    int d[3];
    j.estudo()->imagemAtual()->GetDimensions(d);
    EXPECT_EQ((std::array<int, 3>{d[0], d[1], d[2]}), (std::array<int, 3>{64, 64, 64}));
}

// End to end from the toolbar button: compaction 2, "Gerar", "Criar" (the
// copy opened as the study), "Publicar" with "Zip DICOM"; the three tabs
// saved in both languages.
TEST_F(Publicacao, FromTheToolbarTheCaseIsCompactedCopiedAndPublished) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/publicacao";
    QDir().mkpath(pasta);
    for (const char* idioma : {"pt", "en"}) {
        cfg->idioma = QString::fromLatin1(idioma);
        QUZ3dView j;
        CVolumeCTR* e = abrir(j);
        ASSERT_TRUE(e);
        CfrmGravador* g = abrirJanela(j);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->size(), QSize(441, 471));
        EXPECT_EQ(g->windowTitle(), textoIdioma("Publicar/Distribuir", "Publish/Create CD"));
        auto* abas = g->findChild<QTabWidget*>(QStringLiteral("tabGravador"));
        ASSERT_EQ(abas->count(), 3);
        EXPECT_EQ(abas->tabText(0), textoIdioma("Padrão", "Standard"));
        const struct {
            const char *nome, *pt, *en;
        } textos[] = {{"btnCancelar", "Fechar", "Close"},
                      {"btnGerar", "Gerar", "Generate"},
                      {"chkSomenteCompactado", "Somente o compactado", "Only the compressed file"},
                      {"chkPastaDicom", "Incluir os DICOMS", "Include the DICOMs"},
                      {"btnReverter", "Reverter DCM", "Revert DCM"},
                      {"btnPublicar", "Publicar", "Publish"}};
        for (const auto& t : textos) {
            auto* b = g->findChild<QAbstractButton*>(QLatin1String(t.nome));
            ASSERT_TRUE(b) << t.nome;
            EXPECT_EQ(b->text(), textoIdioma(QString::fromUtf8(t.pt), QString::fromUtf8(t.en))) << t.nome;
        }
        EXPECT_EQ(g->findChild<QGroupBox*>(QStringLiteral("groupBox"))->title(),
                  textoIdioma("Pasta do paciente / _Imagem", "Patient folder / _Imagem"));
        EXPECT_EQ(g->findChild<QGroupBox*>(QStringLiteral("groupBox_5"))->title(),
                  textoIdioma("Reverter DICOM", "Revert DICOM"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
        for (int i = 0; i < 3; ++i) {
            abas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QImage img = g->grab().toImage();
            EXPECT_TRUE(img.save(QStringLiteral("%1/aba%2-%3.png").arg(pasta).arg(i).arg(idioma)));
        }
        abas->setCurrentIndex(0);
        if (QLatin1String(idioma) != QLatin1String("pt")) continue;

        const QString cd = raiz + QStringLiteral("/CD/");
        destino(g, cd);
        slider(g)->setValue(2);
        clicar(g, "btnGerar");
        const QString comp = e->pastaCaso + "/VolumeComp.dquz";
        EXPECT_EQ(dimensoes(comp), (std::array<int, 3>{38, 38, 38}));
        EXPECT_TRUE(QFileInfo::exists(e->pastaCaso + "/dicom.xml"));
        ASSERT_TRUE(salvarCaso(e->pastaCaso + "/paciente.cef", *e->pontos, *e->caso));
        marcar(g, "chkZipDicom", true);
        mensagens();
        clicar(g, "btnPublicar");
        const QString base = raiz + "/imagens/000/000007";
        EXPECT_EQ(dimensoes(base + ".dquz"), (std::array<int, 3>{38, 38, 38}));
        EXPECT_TRUE(QFileInfo::exists(base + ".cef"));
        EXPECT_EQ(lerArquivo(base + "dicom.xml"), lerArquivo(e->pastaCaso + "/dicom.xml"));
        EXPECT_EQ(mensagens(), (QStringList{"Publicado!", "Gerado " + base + "DCM.zip"}));

        marcar(g, "chkPastaDicom", true);
        roteiro.responder(CInteracaoUsuario::Sim);  // open the copy
        clicar(g, "btnCriar");
        const QString copia = cd + "Ana Maria_Imagens/";
        EXPECT_TRUE(QFileInfo::exists(copia + "VolumeComp.dquz"));
        EXPECT_EQ(QDir(copia + "DICOM").entryList(QDir::Files).size(), kLado);
        QTRY_VERIFY_WITH_TIMEOUT(j.estudo() && j.estudo()->pastaEstudo.contains("/CD/"), 30000);
        int d[3];
        j.estudo()->imagemAtual()->GetDimensions(d);
        EXPECT_EQ(d[0], 38) << "the case kept only its compacted volume";
    }
}

}  // namespace
