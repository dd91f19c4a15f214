// The DICOM open modes of a study through the guard: classification, the
// open-mode question, fast and safe mode with their flips, the single-file
// question and the failures.

#include "AmbienteAberturaDicom.h"

#include "support/dicom/CabecaFantasma.h"

#include "stores/RegistroCaso.h"
#include "views/slices/CFatias.h"
#include "volume/AberturaDicom.h"
#include "volume/CDlgSeries.h"
#include "volume/IProgressoEstudo.h"

#include <QVTKOpenGLStereoWidget.h>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSettings>
#include <QTest>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <cmath>

using ozra::teste::CasoSerie;
using ozra::teste::compararVolumes;
using ozra::teste::FabricaDicom;
using ozra::teste::gravarSerie;
using ozra::teste::OpcoesSerie;
using ozra::teste::referenciaItk;
using ozra::teste::referenciaVtk;
using ozra::teste::VolumeReferencia;

namespace {

// Opens DICOM folders written to disk by each test, mostly through CVolumeCTR::abrir, and compares
// the resulting voxels with a reference read of the same files. The fast mode is measured against
// referenciaVtk and the safe mode against referenciaItk mirrored in y and z. The route taken
// depends on the marks found in the folder, on the settings UltimoAberto and abrirAvancado and on
// the scripted answers, so a test must set these before it calls abrir. A successful open leaves
// its folder in UltimoAberto, and the next open of that folder asks for the mode; tests that
// reopen a folder use this or clear the setting first. The last tests cover the series preview and
// the counted voxel range.
class AberturaDicom : public AmbienteAberturaDicom {
protected:
    /// What the safe mode gives: ITK's float read, flipped along y and z
    /// (the flip of a scanner without an INI file), at the origin.
    static VolumeReferencia esperadoSeguro(const QString& pasta, int serie = 0, bool y = true, bool z = true) {
        // x stays as read whatever the arguments; just y and z can be switched, for scanners whose
        // file asks for another flip.
        VolumeReferencia r = espelhado(referenciaItk(pasta, true, serie), false, y, z);
        // The reference carries the position from the files, while a safe-mode study is expected
        // at zero.
        for (double& o : r.origem) o = 0;
        return r;
    }
};

// The marks are compared as one exact string, so their order, their repetition and the separators
// all count.
TEST_F(AberturaDicom, ClassificationMarksTheFirstFileAndTheFolder) {
    using Ajuste = std::function<void(FabricaDicom&)>;
    const struct {
        const char* nome;
        Ajuste ajuste;
        // Marks add up without being merged: a model holding both "acteon" and "emotion" yields
        // "black;" twice. "gantry" carries no semicolon, unlike the others.
        const char* marcas;
        // An unusable study time gives an empty text and leaves the marks alone.
        const char* hora;
    } casos[] = {
        {"plain", [](FabricaDicom&) {}, "", ""},
        {"empty gantry tilt", [](FabricaDicom& f) { f.campo(0x0018, 0x1120, "DS", ""); }, "gantry", ""},
        {"gantry tilt 15", [](FabricaDicom& f) { f.campo(0x0018, 0x1120, "DS", "15"); }, "", ""},
        {"model CS 8100 3D SERIES", [](FabricaDicom& f) { f.campo(0x0008, 0x1090, "LO", "CS 8100 3D SERIES"); },
         "black;", ""},
        {"no model, manufacturer ACTEON GROUP",
         [](FabricaDicom& f) { f.sem(0x0008, 0x1090).campo(0x0008, 0x0070, "LO", "ACTEON GROUP"); }, "black;", ""},
        {"model emotion with Acteon", [](FabricaDicom& f) { f.campo(0x0008, 0x1090, "LO", "acteon emotion"); },
         "black;black;", ""},
        {"study time with fraction", [](FabricaDicom& f) { f.campo(0x0008, 0x0030, "TM", "093015.123"); }, "",
         "09:30:15"},
        {"study time too short", [](FabricaDicom& f) { f.campo(0x0008, 0x0030, "TM", "9301"); }, "", ""},
        {"study time hour 25", [](FabricaDicom& f) { f.campo(0x0008, 0x0030, "TM", "256000"); }, "", ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The counter runs on into the compressed cases below, so no two cases share a folder. The
        // first, c1, is the plain series and is used again further down.
        const QString pasta = novaPasta(QStringLiteral("c%1").arg(++n));
        for (int i = 1; i <= 3; ++i) {
            FabricaDicom f = FabricaDicom::tomografia("1.2.3.4", i);
            c.ajuste(f);
            ASSERT_TRUE(f.gravar(pasta + QStringLiteral("/s%1.dcm").arg(i)));
        }
        QString hora;
        EXPECT_EQ(classificarPastaDicom(pasta, &hora), QLatin1String(c.marcas));
        EXPECT_EQ(hora, QLatin1String(c.hora));
    }

    // The compressed syntaxes of the series cases.
    for (const CasoSerie& caso : ozra::teste::casosSerie()) {
        // Just the cases flagged as an invalid compressed syntax matter here; the rest belong to
        // the test that opens every case.
        if (!caso.comprimidaInvalida) continue;
        SCOPED_TRACE(caso.nome);
        const QString pasta = novaPasta(QStringLiteral("c%1").arg(++n));
        ASSERT_FALSE(caso.gravar(pasta).isEmpty()) << "test input not made";
        EXPECT_EQ(classificarPastaDicom(pasta), QLatin1String("invalido;"));
    }

    // A study time already known is kept.
    QString hora = QStringLiteral("08:00:00");
    // c1 yields an empty time by itself, as the table shows, so this proves that the text passed
    // in is not wiped.
    classificarPastaDicom(novaPasta(QStringLiteral("c1")), &hora);
    EXPECT_EQ(hora, QLatin1String("08:00:00"));

    // The folder: a "*.force" file, two series, nothing at all.
    const QString forcada = novaPasta(QStringLiteral("forcada"));
    ASSERT_FALSE(gravarSerie(forcada, {}).isEmpty());
    // The extension is in capitals, so the match must ignore case. The file's content does not
    // matter, only its presence.
    ozra::teste::gravarArquivo(forcada + QStringLiteral("/abrir.FORCE"), "x");
    EXPECT_EQ(classificarPastaDicom(forcada), QLatin1String("force;"));
    const QString duas = novaPasta(QStringLiteral("duas"));
    ASSERT_TRUE(ozra::teste::gravarDuasSeries(duas));
    EXPECT_EQ(classificarPastaDicom(duas), QLatin1String("series;"));
    EXPECT_EQ(classificarPastaDicom(novaPasta(QStringLiteral("vazia"))), QString());
    // A missing folder answers like an empty one, so an empty result does not prove that the
    // folder exists.
    EXPECT_EQ(classificarPastaDicom(raiz + QStringLiteral("/nao-existe")), QString());
}

TEST(FormatarHoraDicom, TwoDigitsEachOrEmpty) {
    // Blanks around the text and the fraction of a second are dropped. The numbers are then
    // range-checked: 250000 fails on the hour, 126000 on the minute and 120060 on the second.
    // Fewer than six digits, as in 2460, give an empty text too.
    const std::pair<const char*, const char*> casos[] = {{"143005.123456", "14:30:05"},
                                                         {" 093015 ", "09:30:15"},
                                                         {"235959", "23:59:59"},
                                                         {"2460", ""},
                                                         {"250000", ""},
                                                         {"126000", ""},
                                                         {"120060", ""},
                                                         {"12ab00", ""},
                                                         {"abcdef", ""},
                                                         {"", ""}};
    for (const auto& [dicom, esperado] : casos)
        EXPECT_EQ(formatarHoraDicom(QLatin1String(dicom)), QLatin1String(esperado)) << dicom;
}

// The same rule is reachable for one file and for a whole folder; checking both on the same input
// keeps the two from drifting apart.
TEST_F(AberturaDicom, TheGantryTiltRuleAndTheFoldersMarkAgree) {
    using Ajuste = std::function<void(FabricaDicom&)>;
    const struct {
        const char* nome;
        Ajuste ajuste;
        // Only a tag that is present with no value counts. A missing tag and a real angle are both
        // false.
        bool vazia;
    } casos[] = {
        {"present and empty", [](FabricaDicom& f) { f.campo(0x0018, 0x1120, "DS", ""); }, true},
        {"present with 15", [](FabricaDicom& f) { f.campo(0x0018, 0x1120, "DS", "15"); }, false},
        {"absent", [](FabricaDicom& f) { f.sem(0x0018, 0x1120); }, false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = novaPasta(QStringLiteral("g%1").arg(++n));
        FabricaDicom f = FabricaDicom::tomografia("1.2.3.9", 1);
        c.ajuste(f);
        ASSERT_TRUE(f.gravar(pasta + QStringLiteral("/s1.dcm")));
        EXPECT_EQ(temInclinacaoGantryVazia(pasta + QStringLiteral("/s1.dcm")), c.vazia);
        EXPECT_EQ(classificarPastaDicom(pasta).contains(QLatin1String("gantry")), c.vazia);
    }
    // A file that does not read has no tilt.
    ozra::teste::gravarArquivo(raiz + QStringLiteral("/cortado.dcm"), QByteArray("DICM", 4));
    // False therefore means "no empty tilt found", not that the file could be read.
    EXPECT_FALSE(temInclinacaoGantryVazia(raiz + QStringLiteral("/cortado.dcm")));
    EXPECT_FALSE(temInclinacaoGantryVazia(raiz + QStringLiteral("/nao-existe.dcm")));
}

// The test returns true for a plain series and false both for the flagged compressed syntaxes and
// for a file that cannot be read, so false alone does not tell which of the two it was.
TEST_F(AberturaDicom, TransferSyntaxTestRefusesTheLosslessSyntaxes) {
    const QString plana = novaPasta(QStringLiteral("plana"));
    const QStringList a = gravarSerie(plana, {});
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(lerTransferSyntax(a.first()));
    int n = 0;
    for (const CasoSerie& caso : ozra::teste::casosSerie()) {
        if (!caso.comprimidaInvalida) continue;
        SCOPED_TRACE(caso.nome);
        const QStringList c = caso.gravar(novaPasta(QStringLiteral("t%1").arg(++n)));
        ASSERT_FALSE(c.isEmpty());
        EXPECT_FALSE(lerTransferSyntax(c.first()));
    }
    const QString ruim = raiz + QStringLiteral("/ruim.dcm");
    ozra::teste::gravarArquivo(ruim, "not DICOM at all");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(lerTransferSyntax(ruim));
    // The message is compared in full, path and line end included, so a change to its wording has
    // to be made here too.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failed to read: " + ruim.toStdString() + "\n");
}

// Each case is opened from separate copies of one source folder, because a conversion rewrites the
// folder it opens and would spoil the next mode's input.
TEST_F(AberturaDicom, EverySeriesCaseOpensInEveryModeWithTheReferenceVoxels) {
    int n = 0;
    for (const CasoSerie& caso : ozra::teste::casosSerie()) {
        SCOPED_TRACE(caso.nome);
        const QString origem = novaPasta(QStringLiteral("caso%1").arg(++n));
        // gravar returns the files that belong to the volume. The reference reads a folder with
        // just those, so nothing else in the source folder can influence it.
        const QStringList bons = caso.gravar(origem);
        ASSERT_FALSE(bons.isEmpty()) << "test input not made";
        const QString limpa = copiaLimpa(QStringLiteral("ref%1").arg(n), bons);
        // What the fast reader gives after a conversion: the plain series
        // the tools rewrote (lossless), or the files themselves.
        const QString plana = caso.vtk == CasoSerie::Sim ? limpa : novaPasta(QStringLiteral("plana%1").arg(n));
        if (caso.vtk != CasoSerie::Sim) {
            // A case the fast reader cannot take must, once converted, equal the default series,
            // so that series is written here as its reference.
            ASSERT_FALSE(gravarSerie(plana, {}).isEmpty());
        }

        if (caso.vtk == CasoSerie::Sim) {
            SCOPED_TRACE("fast mode, no question");
            const QString p = copiarPasta(origem, QStringLiteral("rapido%1").arg(n));
            Estudo e;
            // The script's counter runs through the whole test, so each block measures the
            // difference.
            const int antes = roteiro.dialogosExecutados;
            ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
            EXPECT_EQ(roteiro.dialogosExecutados, antes);
            compararVolumes(e.lido(), referenciaVtk(limpa));
            EXPECT_EQ(*e.v->nomePacienteDicom, QLatin1String("Silva^Maria"));
            // A backup folder is the trace of a conversion, and the fast mode must not leave one.
            EXPECT_FALSE(QDir(p + QStringLiteral("/backup")).exists());
        }
        {
            SCOPED_TRACE("safe mode, asked for");
            const QString p = copiarPasta(origem, QStringLiteral("seguro%1").arg(n));
            // Making this the folder opened last is what raises the open-mode question for a
            // folder that has never been opened.
            configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), p, false);
            // The answer has to be queued before abrir, which runs the dialog inside the call.
            escolherSeguro();
            Estudo e;
            const int antes = roteiro.dialogosExecutados;
            ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
            EXPECT_EQ(roteiro.dialogosExecutados, antes + 1);
            compararVolumes(e.lido(), esperadoSeguro(limpa));
            // arvore lists names, not contents, so this catches files added, moved or removed.
            EXPECT_EQ(arvore(p), arvore(origem)) << "the safe mode changed the folder";
        }
        {
            SCOPED_TRACE("convert, asked for");
            const QString p = copiarPasta(origem, QStringLiteral("converter%1").arg(n));
            configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), p, false);
            escolherConverter();
            Estudo e;
            ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
            compararVolumes(e.lido(), referenciaVtk(plana));
            // The originals are kept, byte for byte.
            for (const QString& b : bons) {
                // The originals land directly in backup under their own names.
                const QString guardado = p + QStringLiteral("/backup/") + QFileInfo(b).fileName();
                EXPECT_EQ(ozra::teste::lerArquivo(guardado), ozra::teste::lerArquivo(b)) << guardado.toStdString();
            }
        }
        if (caso.comprimidaInvalida) {
            SCOPED_TRACE("invalid syntax: converted without a question");
            const QString p = copiarPasta(origem, QStringLiteral("invalido%1").arg(n));
            Estudo e;
            const int antes = roteiro.dialogosExecutados;
            ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
            // UltimoAberto still names the folder of the convert block, so no question is due for
            // that reason; the compressed syntax alone starts the conversion.
            EXPECT_EQ(roteiro.dialogosExecutados, antes);
            EXPECT_TRUE(QDir(p + QStringLiteral("/backup")).exists());
            compararVolumes(e.lido(), referenciaVtk(plana));
        }
    }
    // The crashers were left out and named; this process lives on.
    const QString log = ozra::teste::logInteiro();
    // Each harmful file must appear by name, so that a volume with fewer slices than expected can
    // be explained from the log.
    for (const QString& nome : QDir(ozra::teste::pastaArquivosNocivos()).entryList(QDir::Files))
        EXPECT_TRUE(log.contains(nome)) << nome.toStdString() << " not named in the log";
}

// The blocks form a sequence: the first open stores the folder in UltimoAberto, and the later
// blocks are asked because of it. The dialog counts of 0, 1 and 2 are totals, so a block cannot be
// moved or removed alone.
TEST_F(AberturaDicom, QuestionComesForTheSameFolderAgainAndForTheAdvancedSetting) {
    // A "black;" scanner: safe mode without a question the first time.
    const QString p = novaPasta(QStringLiteral("escura"));
    QStringList bons;
    for (int i = 1; i <= 4; ++i) {
        const QString c = p + QStringLiteral("/cs%1.dcm").arg(i);
        ASSERT_TRUE(FabricaDicom::tomografia("1.2.9.1", i, 16)
                        .campo(0x0008, 0x1090, "LO", "CS 8100 3D")
                        .campo(0x7FE0, 0x0010, "OW", ozra::teste::voxelsTeste(16, i - 1))
                        .gravar(c));
        bons << c;
    }
    // Taken before the first open, so the reference does not depend on anything an open does to
    // the folder.
    const QString limpa = copiaLimpa(QStringLiteral("ref"), bons);
    {
        Estudo e;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        EXPECT_EQ(roteiro.dialogosExecutados, 0);
        compararVolumes(e.lido(), esperadoSeguro(limpa));
        EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("UltimoAberto")), p);
        // Written to the settings file at once.
        QSettings ini(configuracaoGlobal()->caminhoIni, QSettings::IniFormat);
        bool achou = false;
        // The key is matched by its ending, so the group it is stored under does not matter here.
        for (const QString& k : ini.allKeys())
            if (k.endsWith(QLatin1String("UltimoAberto"))) achou = ini.value(k).toString() == p;
        EXPECT_TRUE(achou) << "UltimoAberto not in " << configuracaoGlobal()->caminhoIni.toStdString();
    }
    {
        // Again: asked; Fast mode reads it with the fast reader, unflipped.
        escolherRapido();
        Estudo e;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        EXPECT_EQ(roteiro.dialogosExecutados, 1);
        // The answer overrides the folder's mark: the same files that opened flipped a moment ago
        // now come as the fast reader gives them.
        compararVolumes(e.lido(), referenciaVtk(limpa));
    }
    {
        // Cancel: the open fails cleanly.
        escolherCancelar();
        Estudo e;
        EXPECT_FALSE(e.v->abrir(p));
        EXPECT_EQ(roteiro.dialogosExecutados, 2);
        EXPECT_FALSE(e.v->ultimoErro.isEmpty());
        EXPECT_EQ(e.v->imagemBruta.Get(), nullptr);
        // Estudo's constructor published this study as the current one; a failed abrir must
        // withdraw it, or others would go on using a study without an image.
        EXPECT_EQ(configuracaoGlobal()->volumeAtual, nullptr);
    }
    {
        // A box closed without a choice is a cancel too.
        roteiro.responderDialogo([](QDialog*) { return 0; });
        Estudo e;
        EXPECT_FALSE(e.v->abrir(p));
    }
    {
        // "abrirAvancado" asks for a folder never opened, and is cleared in
        // memory for the next open.
        const QString outra = copiarPasta(p, QStringLiteral("outra"));
        configuracaoGlobal()->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
        escolherRapido();
        Estudo e;
        const int antes = roteiro.dialogosExecutados;
        ASSERT_TRUE(e.v->abrir(outra)) << e.v->ultimoErro.toStdString();
        EXPECT_EQ(roteiro.dialogosExecutados, antes + 1);
        // The setting works once. If it stayed, every later open would ask.
        EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("abrirAvancado")), QString());
        compararVolumes(e.lido(), referenciaVtk(limpa));
    }
}

TEST_F(AberturaDicom, FastModeFlipsByTheSettingOrTheInvertFlag) {
    const QString p = novaPasta(QStringLiteral("serie"));
    OpcoesSerie o;
    o.fatias = 5;
    ASSERT_FALSE(gravarSerie(p, o).isEmpty());
    // One unflipped read serves all the cases; each expectation is this volume mirrored in memory.
    const VolumeReferencia ref = referenciaVtk(p);
    const struct {
        // 1 flips y, 2 flips z and 3 both; an empty or unknown value flips nothing. The invert
        // flag wins over the setting: with FlipZ 2 it still flips both y and z.
        const char* flipZ;
        bool inverter;
        bool y, z;
    } casos[] = {
        {"", false, false, false}, {"1", false, true, false}, {"2", false, false, true},
        {"3", false, true, true},  {"2", true, true, true},   {"9", false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "FlipZ " << c.flipZ << " invert " << c.inverter);
        configuracaoGlobal()->gravarValor(QStringLiteral("FlipZ"), QLatin1String(c.flipZ), false);
        // All six cases read one folder, and a matching UltimoAberto would bring up a question
        // that has no scripted answer.
        configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), QString(), false);
        Estudo e;
        ASSERT_TRUE(lerDicom(e.v.get(), p, c.inverter)) << e.v->ultimoErro.toStdString();
        compararVolumes(e.lido(), espelhado(ref, false, c.y, c.z));
        // The study holds a second image, which must show the same flip; otherwise the two would
        // disagree about orientation.
        compararVolumes(ozra::teste::deVtk(e.v->imagem2), espelhado(ref, false, c.y, c.z));
    }
}

TEST_F(AberturaDicom, SafeModeFlipsByTheScannerFileWithASafeName) {
    const QString p = novaPasta(QStringLiteral("serie"));
    OpcoesSerie o;
    o.fatias = 5;
    const QStringList bons = gravarSerie(p, o);
    ASSERT_FALSE(bons.isEmpty());
    const QString limpa = copiaLimpa(QStringLiteral("ref"), bons);
    // The marker file sends an otherwise plain series to the safe mode. It is written after the
    // clean copy was made, so the reference folder lacks it.
    ozra::teste::gravarArquivo(p + QStringLiteral("/seguro.force"), "");
    const auto ini = [](const QString& caminho, const char* flip) {
        // The two numbers are the axes to flip, 1 for y and 2 for z.
        ozra::teste::gravarArquivo(caminho, QByteArray("[Config]\nflip=") + flip + "\n");
    };
    const QString filtros = configuracaoGlobal()->montarCaminho(QStringLiteral("Filtros/"), QString());
    // 0/0 in this file means no flip at all. Given straight to espelharImagem the same pair
    // mirrors x, so the two conventions must not be mixed.
    ini(filtros + QStringLiteral("Sem Giro.ini"), "0/0");
    ini(filtros + QStringLiteral("So Z.ini"), "2/0");
    // A file that exists but makes no sense leads to no flip, which differs from a missing file
    // and its default of y and z.
    ini(filtros + QStringLiteral("Torto.ini"), "7/x");
    // A model name that tries to leave the folder does not reach this file.
    ini(configuracaoGlobal()->montarCaminho(QStringLiteral("fora.ini"), QString()), "0/0");
    const struct {
        const char* aparelho;
        bool y, z;
    } casos[] = {
        {"Sem Giro", false, false}, {"So Z", false, true},   {"Outro", true, true},
        {"../fora", true, true},    {"Torto", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aparelho);
        // Not the folder opened last: no question.
        configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), QString(), false);
        Estudo e;
        // Set by hand because lerDicom is called directly; a whole abrir would replace the name
        // with the one read from the files.
        RegistroCaso::definirTexto(e.v->caso->aparelho, QLatin1String(c.aparelho));
        // The DICOM read itself: a whole open names the scanner from the
        // files first (listarDicom).
        ASSERT_TRUE(lerDicom(e.v.get(), p, false)) << e.v->ultimoErro.toStdString();
        compararVolumes(e.lido(), esperadoSeguro(limpa, 0, c.y, c.z));
    }
    EXPECT_EQ(lerFlipAparelho(QStringLiteral("Sem Giro")), QLatin1String("0/0"));
    // A refused name gives the default text 1/2, just as an empty name does.
    EXPECT_EQ(lerFlipAparelho(QStringLiteral("../fora")), QLatin1String("1/2"));
    EXPECT_EQ(lerFlipAparelho(QString()), QLatin1String("1/2"));
}

TEST_F(AberturaDicom, SafeModeAsksWhichSeriesWhenThereAreSeveral) {
    const QString p = novaPasta(QStringLiteral("duas"));
    ASSERT_TRUE(ozra::teste::gravarDuasSeries(p));
    const QString limpa = copiarPasta(p, QStringLiteral("ref"));
    ozra::teste::gravarArquivo(p + QStringLiteral("/x.force"), "");
    std::vector<std::string> series;
    // Fills series with the identifiers in ITK's order. The dialog must list them in that order,
    // since the chosen row is also the index of the reference volume.
    referenciaItk(limpa, true, 0, &series);
    ASSERT_EQ(series.size(), 2u);
    // -1 accepts the dialog without highlighting a row, and the first series must then be read.
    for (int escolha : {1, -1, 0}) {
        SCOPED_TRACE(escolha);
        QStringList mostradas;
        // The capture by reference is sound because the answer runs inside abrir, while mostradas
        // and escolha are still alive.
        roteiro.responderDialogo([&](QDialog* d) {
            auto* dlg = dynamic_cast<CDlgSeries*>(d);
            EXPECT_TRUE(dlg);
            if (!dlg) return 0;
            EXPECT_EQ(dlg->windowTitle(), QLatin1String("Dicom Series"));
            for (int i = 0; i < dlg->lista()->count(); ++i) mostradas << dlg->lista()->item(i)->text();
            // Nothing is previewed until a row is highlighted.
            EXPECT_TRUE(dlg->arquivoPrevia().isEmpty());
            if (escolha >= 0) {
                // The preview loads during this call, so its file and image can be checked
                // straight away.
                dlg->lista()->setCurrentRow(escolha);
                // The highlighted series' middle file, read through the guard:
                // one slice of 16 x 16.
                const QString serie = dlg->lista()->item(escolha)->text();
                const QString meio = QFileInfo(dlg->arquivoPrevia()).fileName();
                EXPECT_EQ(meio, serie.contains(QLatin1String(".21")) ? QLatin1String("img000003.dcm")
                                                                     : QLatin1String("outra000003.dcm"))
                    << serie.toStdString();
                // Zeros to begin with, so a missing preview fails the comparisons instead of
                // crashing the test.
                int d[3] = {0, 0, 0};
                if (dlg->imagemPrevia()) dlg->imagemPrevia()->GetDimensions(d);
                EXPECT_EQ(d[0], 16);
                EXPECT_EQ(d[1], 16);
                EXPECT_EQ(d[2], 1);
            }
            // 1 is the result of an accepted dialog.
            return 1;
        });
        // The loop opens the same folder three times; without this the open-mode question would
        // come before the series one.
        configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), QString(), false);
        Estudo e;
        const int antes = roteiro.dialogosExecutados;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        // Exactly one dialog: the series question, with no open-mode question beside it.
        EXPECT_EQ(roteiro.dialogosExecutados, antes + 1);
        ASSERT_EQ(mostradas.size(), 2);
        EXPECT_EQ(mostradas[0].toStdString(), series[0]);
        EXPECT_EQ(mostradas[1].toStdString(), series[1]);
        // None current: the first.
        compararVolumes(e.lido(), esperadoSeguro(limpa, escolha < 0 ? 0 : escolha));
    }
}

// The preview's file: the middle one of the series (index count / 2); a
// file the guard cannot parse leaves the preview empty, never read here.
TEST_F(AberturaDicom, TheSeriesChooserPreviewsTheMiddleFileOnlyWhenTheGuardReadsIt) {
    // Count / 2 in whole numbers: one file gives index 0, four give index 2, the third file. An
    // empty series gives an empty name instead of an index past the end.
    EXPECT_EQ(CDlgSeries::arquivoDoMeio({"a", {"1"}}), "1");
    EXPECT_EQ(CDlgSeries::arquivoDoMeio({"a", {"1", "2", "3", "4"}}), "3");
    EXPECT_TRUE(CDlgSeries::arquivoDoMeio({"a", {}}).isEmpty());
    const QString p = novaPasta(QStringLiteral("previa"));
    OpcoesSerie o;
    o.fatias = 3;
    const QStringList bons = gravarSerie(p, o);
    ASSERT_EQ(bons.size(), 3);
    const QString lixo = p + QStringLiteral("/lixo.dcm");
    // 300 bytes of one value, which is no DICOM header.
    ozra::teste::gravarArquivo(lixo, QByteArray(300, '\x7f'));
    // The second series has its bad file at index 1, exactly the middle of three. Its readable
    // neighbours must not be shown in its place.
    CDlgSeries dlg(QStringLiteral("Dicom Series"), nullptr,
                   {{QStringLiteral("boa"), bons},
                    {QStringLiteral("ruim"), {bons.at(0), lixo, bons.at(2)}},
                    {QStringLiteral("vazia"), {}}});
    EXPECT_EQ(dlg.lista()->count(), 3);
    dlg.lista()->setCurrentRow(0);
    EXPECT_EQ(dlg.arquivoPrevia(), bons.at(1));
    ASSERT_TRUE(dlg.imagemPrevia());
    EXPECT_GT(dlg.imagemPrevia()->GetNumberOfPoints(), 0);
    dlg.lista()->setCurrentRow(1);
    // Moving from a readable series to this one must clear both the path and the picture, or the
    // user would judge a series by another one's image.
    EXPECT_TRUE(dlg.arquivoPrevia().isEmpty());
    EXPECT_EQ(dlg.imagemPrevia()->GetNumberOfPoints(), 0);
    // A series without files previews nothing and keeps what was shown.
    dlg.lista()->setCurrentRow(2);
    EXPECT_EQ(dlg.imagemPrevia()->GetNumberOfPoints(), 0);
    // A series without files can still be the chosen one; the choice follows the highlighted row,
    // not the preview.
    EXPECT_EQ(dlg.serieEscolhida(), QLatin1String("vazia"));
}

// A folder with one slice is ambiguous, so the user is asked. No keeps the fast read, Cancel gives
// up the open and Yes reads the folder through ITK.
TEST_F(AberturaDicom, OneSliceAsksWhetherItIsASingleFile) {
    const QString p = novaPasta(QStringLiteral("uma"));
    OpcoesSerie o;
    o.fatias = 1;
    ASSERT_FALSE(gravarSerie(p, o).isEmpty());
    const VolumeReferencia umaFatia = referenciaVtk(p);
    {
        roteiro.responder(CInteracaoUsuario::Nao);
        Estudo e;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        ASSERT_EQ(roteiro.mostradas.size(), 1);
        const CInteracaoUsuario::Mensagem& m = roteiro.mostradas.last();
        // The path comes last, after a line break, so the user sees which folder is meant.
        EXPECT_TRUE(m.texto.endsWith(QStringLiteral("\r\n") + p)) << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(QLatin1String("Single File"))) << m.texto.toStdString();
        EXPECT_EQ(m.botoes, CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar);
        // Yes is the default, so confirming the box without thinking takes the ITK route.
        EXPECT_EQ(m.padrao, CInteracaoUsuario::Sim);
        compararVolumes(e.lido(), umaFatia);
    }
    {
        roteiro.responder(CInteracaoUsuario::Cancelar);
        Estudo e;
        // The first block left this folder in UltimoAberto; cleared, so that just the single-file
        // question comes.
        configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), QString(), false);
        EXPECT_FALSE(e.v->abrir(p));
        // A cancelled open is not remembered, so the next try does not count as a repeated one.
        EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("UltimoAberto")), QString());
        EXPECT_EQ(e.v->imagemBruta.Get(), nullptr);
    }
    {
        // Yes: the folder through ITK as one series, 32-bit float.
        roteiro.responder(CInteracaoUsuario::Sim);
        Estudo e;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        // No mirroring here, unlike the safe mode: the voxels are expected just as ITK delivers
        // them.
        compararVolumes(e.lido(), referenciaItk(p, false, 0));
    }
}

TEST_F(AberturaDicom, AReadThatGivesNothingFailsAndTheProcessLives) {
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    ASSERT_FALSE(nocivos.isEmpty());
    const QString so = copiarPasta(nocivos, QStringLiteral("nocivos"));
    const QString forcado = copiarPasta(nocivos, QStringLiteral("nocivos-seguro"));
    // The same harmful files once more, now sent through the safe mode, so both readers have to
    // survive them.
    ozra::teste::gravarArquivo(forcado + QStringLiteral("/a.force"), "");
    const QString vazia = novaPasta(QStringLiteral("vazia"));
    const QString texto = novaPasta(QStringLiteral("texto"));
    ozra::teste::gravarArquivo(texto + QStringLiteral("/leia-me1.dcm"), "nada");
    // Five ways to end up without an image: harmful files in either mode, no files, a file that is
    // plain text and a path that does not exist. All must leave an error text and no current
    // study.
    for (const QString& p : {so, forcado, vazia, texto, raiz + QStringLiteral("/nao-existe")}) {
        SCOPED_TRACE(p.toStdString());
        Estudo e;
        EXPECT_FALSE(e.v->abrir(p));
        EXPECT_FALSE(e.v->ultimoErro.isEmpty());
        EXPECT_EQ(e.v->imagemBruta.Get(), nullptr);
        EXPECT_EQ(configuracaoGlobal()->volumeAtual, nullptr);
    }
    // Straight through the open function too.
    auto saida = vtkSmartPointer<vtkImageData>::New();
    Estudo e;
    EXPECT_FALSE(abrirDicom(e.v.get(), so, false, saida));
    // The output passed in by the caller stays empty, so a failed read cannot be taken for a
    // partial volume.
    EXPECT_EQ(saida->GetNumberOfPoints(), 0);
    const QString log = ozra::teste::logInteiro();
    for (const QString& nome : QDir(nocivos).entryList(QDir::Files))
        EXPECT_TRUE(log.contains(nome)) << nome.toStdString() << " not named in the log";
}

// The folder mixes two series of mirrored orientation. One must be moved out of the way, and the
// answer about the other decides the flip.
TEST_F(AberturaDicom, MirroredOrientationSplitsSideViewsAndAsksToInvert) {
    // "slx" and "sly" files are split off; "slz" files raise the question.
    const auto gravar = [](const QString& pasta, const QString& prefixo, const QByteArray& serie) {
        QStringList r;
        for (int i = 1; i <= 4; ++i) {
            // The number is padded to three digits, as in slz001.dcm, so order by name equals
            // slice order.
            const QString c = pasta + QStringLiteral("/%1%2.dcm").arg(prefixo).arg(i, 3, 10, QLatin1Char('0'));
            // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns
            // nothing and this lambda returns the list.
            EXPECT_TRUE(FabricaDicom::tomografia(serie, i, 16)
                            .campo(0x0020, 0x0037, "DS", "1\\0\\0\\0\\-1\\0")
                            .campo(0x7FE0, 0x0010, "OW", ozra::teste::voxelsTeste(16, i - 1))
                            .gravar(c));
            r << c;
        }
        return r;
    };
    for (const int resposta : {int(CInteracaoUsuario::Sim), int(CInteracaoUsuario::Nao)}) {
        SCOPED_TRACE(resposta);
        const QString p = novaPasta(QStringLiteral("espelhada%1").arg(resposta));
        const QStringList bons = gravar(p, QStringLiteral("slz"), "1.2.44.1");
        gravar(p, QStringLiteral("slx"), "1.2.44.2");
        // Holds just the slz files, so a side view left in the volume would show as extra slices.
        const QString limpa = copiaLimpa(QStringLiteral("ref%1").arg(resposta), bons);
        roteiro.responder(resposta);
        const int antes = int(roteiro.mostradas.size());
        // The messages pile up over both rounds, so the new one is found by difference.
        Estudo e;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        ASSERT_EQ(roteiro.mostradas.size(), antes + 1);
        const CInteracaoUsuario::Mensagem& m = roteiro.mostradas.last();
        EXPECT_TRUE(m.texto == QLatin1String("Invert the image?\n") || m.texto == QLatin1String("Inverter a imagem?\n"))
            << m.texto.toStdString();
        EXPECT_EQ(m.botoes, CInteracaoUsuario::Sim | CInteracaoUsuario::Nao);
        EXPECT_EQ(m.padrao, CInteracaoUsuario::Sim);
        // The side views are moved to a subfolder named after their prefix, not deleted.
        EXPECT_EQ(QDir(p + QStringLiteral("/f-slx")).entryList(QDir::Files).size(), 4);
        const bool inverte = resposta == CInteracaoUsuario::Sim;
        // Yes acts like the invert flag of lerDicom: y and z are flipped together. With No the
        // series stays as the fast reader gives it.
        compararVolumes(e.lido(), espelhado(referenciaVtk(limpa), false, inverte, inverte));
    }
}

TEST_F(AberturaDicom, TheStudyKnowsThePatientsSidesOfItsWorldFromTheFilesGeometry) {
    // The bead on the phantom's left cheek lies 38 mm to the left, 24 mm to
    // the front and 10 mm up from the field's centre, however the series was
    // written and read: found in the voxels, it gives every axis's sense.
    ozra::teste::CabecaFantasma cabeca;
    // 100 pixels of 1.3 mm and 60 slices of 1.6 mm make a field of 130 x 130 x 96 mm, so a bead
    // 38, 24 and 10 mm off centre lies well inside.
    cabeca.lado = 100;
    cabeca.pixel = 1.3;
    cabeca.fatias = 60;
    cabeca.passoFatia = 1.6;
    const struct {
        const char* nome;
        bool girada, seguro;
    } casos[] = {{"fast, usual", false, false},
                 {"fast, turned", true, false},
                 {"safe, usual", false, true},
                 {"safe, turned", true, true}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        cabeca.girada = c.girada;
        const QString p = novaPasta(QStringLiteral("cabeca%1").arg(++n));
        ASSERT_EQ(cabeca.gravar(p).size(), cabeca.fatias);
        // The marker file picks the safe mode, whose flips move the bead in the voxel grid. The
        // axes kept by the study must account for that.
        if (c.seguro) ozra::teste::gravarArquivo(p + QStringLiteral("/seguro.force"), "");
        Estudo e;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        vtkImageData* im = e.v->imagemBruta;
        ASSERT_TRUE(im);
        // The bead is the brightest thing there (teeth stand 200 HU lower).
        const double maximo = im->GetScalarRange()[1];
        // The bead covers several voxels, so their mean position is used; a single brightest voxel
        // would depend on noise and rounding.
        double soma[3] = {0, 0, 0};
        int quantos = 0;
        int d[3];
        im->GetDimensions(d);
        for (int k = 0; k < d[2]; ++k)
            for (int j = 0; j < d[1]; ++j)
                for (int i = 0; i < d[0]; ++i)
                    if (im->GetScalarComponentAsDouble(i, j, k, 0) > maximo - 100) {
                        double w[3];
                        const int ijk[3] = {i, j, k};
                        const vtkIdType id = im->ComputePointId(const_cast<int*>(ijk));
                        // World coordinates, so spacing and origin are already included and the
                        // distances below are in millimetres.
                        im->GetPoint(id, w);
                        for (int a = 0; a < 3; ++a) soma[a] += w[a];
                        ++quantos;
                    }
        // Guards the division below, and a bead of three voxels or fewer would be too coarse for
        // the tolerance.
        ASSERT_GT(quantos, 3);
        double centro[3];
        im->GetCenter(centro);
        double conta[3];
        // Measured from the volume's own centre, which makes the result independent of the origin
        // a read mode leaves.
        for (int a = 0; a < 3; ++a) conta[a] = soma[a] / quantos - centro[a];
        const auto ao = [&](char lado) {
            double w[3];
            // Gives the world direction of a patient side. The dot product with it is the bead's
            // distance towards that side, so a swapped or reversed axis gives a wrong length or
            // sign.
            e.v->eixosPaciente.direcaoMundo(lado, w);
            return conta[0] * w[0] + conta[1] * w[1] + conta[2] * w[2];
        };
        // The tolerance of 1.5 mm is about one voxel, far less than the error of a reversed axis,
        // which would read -38.
        EXPECT_NEAR(ao('L'), 38, 1.5);
        EXPECT_NEAR(ao('A'), 24, 1.5);
        EXPECT_NEAR(ao('S'), 10, 1.5);
    }
}

TEST_F(AberturaDicom, ProgressGoesFromZeroToAHundredAroundTheRead) {
    struct Registro : IProgressoEstudo {
        void definirValor(double v) override { eventos << QString::number(v); }
        void mostrar() override { eventos << QStringLiteral("mostrar"); }
        QStringList eventos;
    };
    const QString p = novaPasta(QStringLiteral("serie"));
    ASSERT_FALSE(gravarSerie(p, {}).isEmpty());
    {
        // Declared before the study, so it is destroyed after it and the study's pointer to it
        // stays valid for its whole life.
        Registro r;
        Estudo e;
        e.v->progresso = &r;
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        // The whole list is compared, so an extra or missing step fails as well as a wrong order.
        EXPECT_EQ(r.eventos, (QStringList{"0", "mostrar", "100"}));
    }
    {
        // Asked: at 100 before the question, shown again after it.
        Registro r;
        Estudo e;
        e.v->progresso = &r;
        // The first block left this folder in UltimoAberto, so the second open asks.
        escolherRapido();
        ASSERT_TRUE(e.v->abrir(p)) << e.v->ultimoErro.toStdString();
        // Reaching 100 before the dialog keeps the progress display out of its way; the read then
        // starts again from 0.
        EXPECT_EQ(r.eventos, (QStringList{"100", "mostrar", "0", "mostrar", "100"}));
    }
}

}  // namespace

TEST_F(AberturaDicom, FilesLeftOutOfAVolumeForTimeAreNamedToTheUser) {
    ozra::plataforma::VolumeDicom v;
    // Refused files and slow files are kept in separate lists, and just the slow ones concern the
    // user.
    v.arquivosIgnorados << QStringLiteral("/x/recusado.dcm");
    avisarArquivosDemorados(v);
    EXPECT_TRUE(roteiro.mostradas.isEmpty()) << "files refused by the reader are the log's";
    for (int i = 0; i < 12; ++i) v.arquivosDemorados << QStringLiteral("/x/f%1.dcm").arg(i);
    avisarArquivosDemorados(v);
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    const QString texto = roteiro.mostradas.at(0).texto;
    // The message opens with the full count of 12, although fewer names follow.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("12 "))) << texto.toStdString();
    // Ten names are listed, f0 to f9 without their folder, then dots. The cap keeps the box
    // readable however many files were slow.
    EXPECT_TRUE(texto.contains(QStringLiteral("\nf0.dcm\n")) && texto.contains(QStringLiteral("\nf9.dcm\n...")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("f10.dcm")));
}

// The preview is an image window drawn in the dialog's render widget: each
// series highlighted shows its own picture, and an unreadable one empties
// the window (pixel checks of the widget's frame).
TEST_F(AberturaDicom, TheSeriesChooserPreviewChangesWithTheSeries) {
    const QString p = novaPasta(QStringLiteral("previas"));
    // Two series of 64 x 64 x 3: a bone-bright one and a soft-tissue one,
    // within the preview's window (level 1500, width 5000).
    const auto gravar = [&](const QByteArray& serie, const QString& prefixo, int valor) {
        QStringList r;
        QByteArray px;
        // Two bytes per pixel, the low one first: 3500 is 13 * 256 + 172, stored as 172 and then
        // 13.
        for (int i = 0; i < 64 * 64; ++i) {
            px.append(static_cast<char>(valor & 0xff));
            px.append(static_cast<char>((valor >> 8) & 0xff));
        }
        for (int z = 0; z < 3; ++z) {
            const QString nome = p + QLatin1Char('/') + prefixo + QString::number(z) + QStringLiteral(".dcm");
            // A failed write returns a shorter list, which the size checks after the calls turn
            // into a test failure.
            if (!FabricaDicom::tomografia(serie, z + 1, 64).campo(0x7FE0, 0x0010, "OW", px).gravar(nome)) return r;
            r << nome;
        }
        return r;
    };
    const QStringList primeira = gravar("1.2.826.0.1.3680043.2.1125.92", QStringLiteral("um"), 3500);
    const QStringList segunda = gravar("1.2.826.0.1.3680043.2.1125.93", QStringLiteral("dois"), 1200);
    ASSERT_EQ(primeira.size(), 3);
    ASSERT_EQ(segunda.size(), 3);
    const QString lixo = p + QStringLiteral("/lixo.dcm");
    ozra::teste::gravarArquivo(lixo, QByteArray(300, '\x7f'));
    CDlgSeries dlg(
        QStringLiteral("Dicom Series"), nullptr,
        {{QStringLiteral("um"), primeira}, {QStringLiteral("dois"), segunda}, {QStringLiteral("ruim"), {lixo}}});
    dlg.resize(600, 400);
    dlg.show();
    // The picture is read back from the widget's frame, so the window has to be really on screen
    // before anything is measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(dlg.fatias());
    // If the image window drew into a render window of its own, the dialog would stay blank while
    // the image itself was correct.
    EXPECT_EQ(dlg.fatias()->getJanelaRender(), dlg.vistaPrevia()->renderWindow());
    // Mean grey of the widget's frame, and its brightest pixel.
    struct Cinza {
        double media = 0;
        int maximo = 0;
    };
    const auto quadro = [&](const QString& nome) {
        // The widget's window draws on its own expose: let it settle first.
        QTest::qWait(30);
        // Draws once more on demand, so the grabbed frame belongs to the current row and not to an
        // earlier expose.
        dlg.fatias()->renderizar();
        const QImage q = dlg.vistaPrevia()->grabFramebuffer();
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/series");
        QDir().mkpath(pasta);
        // Kept for a look by eye; the test does not depend on the save working.
        q.save(QDir(pasta).filePath(nome));
        Cinza c;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x) {
                const int g = qGray(q.pixel(x, y));
                c.media += g;
                c.maximo = std::max(c.maximo, g);
            }
        // The lower bound of 1 avoids a division by zero when the grabbed frame is empty.
        c.media /= std::max(1, q.width() * q.height());
        return c;
    };
    // Before a row is chosen the frame must be fully black, which also gives the later
    // measurements a known start.
    EXPECT_EQ(quadro(QStringLiteral("previa-nenhuma.png")).maximo, 0);
    dlg.lista()->setCurrentRow(0);
    const Cinza um = quadro(QStringLiteral("previa-um.png"));
    dlg.lista()->setCurrentRow(1);
    const Cinza dois = quadro(QStringLiteral("previa-dois.png"));
    dlg.lista()->setCurrentRow(2);
    const Cinza ruim = quadro(QStringLiteral("previa-ilegivel.png"));
    EXPECT_GT(um.maximo, 30);
    // The denser series must be brighter on average; if the first picture stayed on screen, the
    // difference would be zero.
    EXPECT_GT(um.media - dois.media, 10);
    // Fully black again: not one pixel of the previous series may remain.
    EXPECT_EQ(ruim.maximo, 0);
}

TEST(FaixaVoxels, TheCountedRangeIsVtksOwnAndTheArrayKeepsItUntilItChanges) {
    // The open counts the voxels' range once, off the UI thread, and leaves
    // it where VTK keeps it: the views, the 2D default and the 3D preparation
    // then read it without a count of their own. A count of one type read
    // as another, a share left out between the threads or a tail past the
    // last whole block gives another range than VTK's.
    const struct {
        int tipo, componentes;
        // The counts are chosen for their remainders by eight: 13 and 9000005 leave 5, 4200007
        // leaves 7, 17 leaves 1 and 1000 none. The sizes in the millions are there for the split
        // between threads, and the single voxel for the smallest possible input.
        vtkIdType voxels;
    } casos[] = {
        {VTK_SHORT, 1, 13},
        {VTK_SHORT, 1, 9'000'005},
        {VTK_UNSIGNED_SHORT, 1, 13},
        {VTK_UNSIGNED_SHORT, 1, 9'000'005},
        {VTK_UNSIGNED_CHAR, 1, 4'200'007},
        {VTK_CHAR, 1, 31},
        {VTK_INT, 1, 9'000'001},
        {VTK_UNSIGNED_INT, 1, 17},
        {VTK_FLOAT, 1, 1000},
        {VTK_UNSIGNED_CHAR, 3, 1000},
        {VTK_SHORT, 1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << vtkImageScalarTypeNameMacro(c.tipo) << " x" << c.componentes << ", "
                                        << c.voxels << " voxels");
        auto imagem = vtkSmartPointer<vtkImageData>::New();
        // All voxels lie in one row, so a voxel's x is also its index in the array.
        imagem->SetDimensions(static_cast<int>(c.voxels), 1, 1);
        imagem->AllocateScalars(c.tipo, c.componentes);
        vtkDataArray* a = imagem->GetPointData()->GetScalars();
        // The type's middle with a spread around it; its two extremes far
        // apart (one in the last voxel, past the last block of eight), and
        // one below the middle where a second share begins.
        double tipo[2];
        a->GetDataTypeRange(tipo);
        const double menor = tipo[0], maior = tipo[1];
        // Rounded down to a whole number the type can hold: for short the middle is -0.5 and
        // becomes -1, so the spread runs from -1 to 21.
        const double meio = std::floor((menor + maior) / 2);
        for (vtkIdType i = 0; i < c.voxels; ++i)
            for (int k = 0; k < c.componentes; ++k) a->SetComponent(i, k, meio + static_cast<double>((i * 7 + k) % 23));
        // With one voxel the two extremes would overwrite each other and the third index, 1, would
        // lie past the end.
        if (c.voxels > 2) {
            a->SetComponent(c.voxels - 1, 0, menor);
            a->SetComponent(c.voxels / 3, 0, maior);
            // This goes to the last component. With three components it is that one's minimum,
            // while the first has the type's extremes and the second just the spread, so a range
            // taken from the wrong component shows.
            a->SetComponent(c.voxels / 2 + 1, c.componentes - 1, meio - 5);
        }
        auto referencia = vtkSmartPointer<vtkImageData>::New();
        // Copied before the count, so that VTK works out the reference range by itself.
        referencia->DeepCopy(imagem);
        calcularFaixaVoxels(imagem);
        for (int k = 0; k < c.componentes; ++k) {
            double contada[2], vtk[2];
            // Returns the range calcularFaixaVoxels left in the array, which has to match VTK's
            // for each component.
            a->GetRange(contada, k);
            referencia->GetPointData()->GetScalars()->GetRange(vtk, k);
            EXPECT_EQ(contada[0], vtk[0]) << "component " << k;
            EXPECT_EQ(contada[1], vtk[1]) << "component " << k;
        }
        if (c.voxels <= 2) continue;
        // The maximum changed behind the array's back leaves the kept range
        // as it is (VTK returns it and counts nothing); once the array is
        // told it changed, the open counts again and the maximum is gone.
        a->SetComponent(c.voxels / 3, 0, meio);
        double guardada[2];
        a->GetRange(guardada, 0);
        // The old maximum no longer exists in the data, so getting it back proves that the range
        // was kept and not counted anew.
        EXPECT_EQ(guardada[1], maior);
        a->Modified();
        calcularFaixaVoxels(imagem);
        a->GetRange(guardada, 0);
        // The copy is renewed, because the first one still contains the old maximum.
        referencia->DeepCopy(imagem);
        double vtk[2];
        referencia->GetPointData()->GetScalars()->GetRange(vtk, 0);
        EXPECT_EQ(guardada[0], vtk[0]);
        EXPECT_EQ(guardada[1], vtk[1]);
        EXPECT_LT(guardada[1], maior);
        // However many threads share a large volume, the maximum is found
        // at either side of where one share ends and the next begins.
        if (c.voxels < 8'000'000) continue;
        // From two to eight shares there are 28 boundaries, checked on both sides. With 9000005
        // voxels and two shares, the maximum is placed at voxel 4500001 and then at 4500002.
        for (vtkIdType partes = 2; partes <= 8; ++partes)
            for (vtkIdType i = 1; i < partes; ++i)
                for (const vtkIdType p : {c.voxels * i / partes - 1, c.voxels * i / partes}) {
                    const double antes = a->GetComponent(p, 0);
                    a->SetComponent(p, 0, maior);
                    // Without this the range kept from the previous round would be returned and
                    // the new maximum missed.
                    a->Modified();
                    calcularFaixaVoxels(imagem);
                    a->GetRange(guardada, 0);
                    EXPECT_EQ(guardada[1], maior) << "the maximum at voxel " << p;
                    // Put back so that the next round has exactly one maximum; one left behind
                    // would hide a boundary that is not counted.
                    a->SetComponent(p, 0, antes);
                    a->Modified();
                }
    }
}
