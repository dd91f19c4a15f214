// The capture state file written beside a captured picture of a phantom
// study: the whole record without cameras, the tags in their order, the 3D
// filter's name, and the pictures that get none.
#include "EstudoVistas.h"
#include "PanoramicaArco.h"

#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/GravacaoEstadoCaptura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkCamera.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
// Creates the folder if needed, since mkpath also succeeds on one that exists. Each test passes
// its own name, so their pictures and state files never mix.
QString pastaCapturas(const char* nome) {
    const QString p = ozra::teste::pastaPessoal() + QStringLiteral("/capturas/") + QLatin1String(nome);
    QDir().mkpath(p);
    return p;
}
// Writes the same four bytes whatever the extension, so the format cases below differ only in
// their names. The tests that get a state file from it show that no complete picture is needed.
QString imagem(const QString& pasta, const char* nome) {
    const QString caminho = QDir(pasta).filePath(QLatin1String(nome));
    ozra::teste::gravarArquivo(caminho, "\xFF\xD8\xFF\xD9");
    return caminho;
}
// The tag text sits in a fixed array, so the length stops at the first zero byte or at the array's
// end, and a full array without a terminator is never read past.
QString tags(const CPosicao& r) {
    return QString::fromLatin1(r.tags, static_cast<int>(qstrnlen(r.tags, sizeof r.tags)));
}
// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. After a
// failed load the caller still gets a record and its own checks go on.
CPosicao ler(const QString& caminho) {
    CPosicao r;
    QString erro;
    EXPECT_TRUE(carregarPosicao(caminho, &r, &erro)) << erro.toStdString();
    return r;
}
// The cross-section test expects these values as text (2 becomes 2.00), so a change here must be
// made in its CCFG string too.
ConfigCortesCaptura cortesPadrao() {
    ConfigCortesCaptura c;
    c.espessura = 2;
    c.tamanho = QStringLiteral("30x40");
    c.relacao = QStringLiteral("2x8");
    c.passo = 1;
    c.tipo = 0;
    c.paginas = 1;
    return c;
}
// Compares exactly: a cleared point must be zero, not merely close to it.
bool zerado(const Ponto3d& p) {
    return p.x == 0 && p.y == 0 && p.z == 0;
}
}  // namespace

TEST(GravacaoEstadoCaptura, ACapturesStateIsTheWholeRecordWithoutCamerasTaggedWithItsPane) {
    ozra::teste::EstudoVistas v;
    CCortesMPR& c = *v.cortes;
    // The two planes get different positions so that swapped fields would show.
    c.axial->setPosicaoCorte(31);
    c.coronal->setPosicaoCorte(41);
    c.axial->renderer->GetActiveCamera()->SetParallelScale(20);
    c.renderizarCortes();
    v.estudo.disposicao = 7;
    // The live state has cameras, so clearing them is what the file shows.
    CPosicao vivo;
    v.estudo.capturarEstado(&vivo);
    ASSERT_DOUBLE_EQ(vivo.zoomAxi, 20);
    ASSERT_FALSE(zerado(vivo.posAxi));

    const QString pasta = pastaCapturas("coronal");
    const QString jpg = imagem(pasta, "Coro_1x1_30x40_1_1.JPG");
    const ConfigCortesCaptura cortes = cortesPadrao();
    // The settings are passed here on purpose: the missing CCFG tag checked below then comes from
    // pane 1, not from a null pointer.
    ASSERT_TRUE(gravarEstadoCaptura(&v.estudo, jpg, 1, &cortes));
    // The suffix goes after the whole name, so the picture's own extension stays, in its own case.
    const QString estado = jpg + QStringLiteral(".ozpos");
    EXPECT_EQ(QFileInfo(estado).size(), static_cast<qint64>(CPosicao::TAMANHO));
    const CPosicao r = ler(estado);
    for (const Ponto3d* p :
         {&r.vu3d, &r.pos3d, &r.vuAxi, &r.posAxi, &r.vuSagi, &r.posSagi, &r.vuCoro, &r.posCoro, &r.vuPan, &r.posPan,
          &r.vuCortes, &r.posCortes, &r.fp3d, &r.fpAxi, &r.fpSagi, &r.fpCoro, &r.fpPan, &r.fpCortes})
        EXPECT_TRUE(zerado(*p));
    for (double z : {r.zoom3d, r.zoomAxi, r.zoomSagi, r.zoomCoro, r.zoomPan, r.zoomCortes}) EXPECT_EQ(z, 0);
    EXPECT_DOUBLE_EQ(r.corteAxial, 31);
    EXPECT_DOUBLE_EQ(r.corteCoronal, 41);
    EXPECT_EQ(r.disposicao, 7);
    // A coronal capture records its pane and no cross-section settings.
    EXPECT_EQ(tags(r), QStringLiteral("SRC_LADO=1"));
    EXPECT_EQ(ladoOrigemCaptura(r), 1);
    EXPECT_FALSE(lerCCFG(r).presente);

    // Capturing again replaces the file.
    c.axial->setPosicaoCorte(12);
    // With the same picture and pane 3, the single SRC_LADO=3 tag shows that the old record was
    // replaced and not added to.
    ASSERT_TRUE(gravarEstadoCaptura(&v.estudo, jpg, 3));
    EXPECT_DOUBLE_EQ(ler(estado).corteAxial, 12);
    EXPECT_EQ(tags(ler(estado)), QStringLiteral("SRC_LADO=3"));
}

// The tag order is checked by position: the panoramic values with three decimals, then the pane,
// then the settings.
TEST(GravacaoEstadoCaptura, ACrossSectionCaptureEndsInItsPaneAndSettingsAfterThePanoramicTags) {
    ozra::teste::Panoramica p;
    const QString pasta = pastaCapturas("cortes");
    const QString jpg = imagem(pasta, "Cts_2x8_30x40_1_1.jpg");
    const ConfigCortesCaptura cortes = cortesPadrao();
    ASSERT_TRUE(gravarEstadoCaptura(&p.e.estudo, jpg, 8, &cortes));
    const CPosicao r = ler(jpg + QStringLiteral(".ozpos"));
    const QStringList t = tags(r).split(QLatin1Char(';'));
    ASSERT_EQ(t.size(), 4) << tags(r).toStdString();
    EXPECT_EQ(t[0], QStringLiteral("PAN_ALTURA_TRAB=%1").arg(p.pan.alturaTrabalho, 0, 'f', 3));
    EXPECT_EQ(t[1], QStringLiteral("PAN_LINHA_MEDIA=%1").arg(p.pan.posicaoAtual, 0, 'f', 3));
    EXPECT_EQ(t[2], QStringLiteral("SRC_LADO=8"));
    EXPECT_EQ(t[3], QStringLiteral("CCFG=2.00|30x40|2x8|1.00|0|1.00"));
    const ConfigCortesCaptura lido = lerCCFG(r);
    EXPECT_TRUE(lido.presente);
    EXPECT_DOUBLE_EQ(lido.espessura, 2);
    EXPECT_EQ(lido.relacao, QStringLiteral("2x8"));

    // Without the pane's settings there is no CCFG.
    const QString outra = imagem(pasta, "Cts_2x8_30x40_1_2.jpg");
    // The leading semicolon in the expected ending shows that other tags still come before the
    // pane's.
    ASSERT_TRUE(gravarEstadoCaptura(&p.e.estudo, outra, 8));
    EXPECT_TRUE(tags(ler(outra + QStringLiteral(".ozpos"))).endsWith(QStringLiteral(";SRC_LADO=8")));
}

TEST(GravacaoEstadoCaptura, OnlyAnExistingJpegOfAStudyGetsAStateFile) {
    ozra::teste::EstudoVistas v;
    const QString pasta = pastaCapturas("formatos");
    struct Caso {
        const char* nome;
        bool criar;
        bool comEstudo;
        bool grava;
    };
    // The extension matches in any case, but only as jpg: f.jpeg is refused. Case g has a path
    // with no picture behind it, and case h a picture with no study.
    const Caso casos[] = {
        {"a.jpg", true, true, true},   {"b.JPG", true, true, true},   {"c.Jpg", true, true, true},
        {"d.png", true, true, false},  {"e.avi", true, true, false},  {"f.jpeg", true, true, false},
        {"g.jpg", false, true, false}, {"h.jpg", true, false, false},
    };
    for (const Caso& k : casos) {
        const QString caminho = k.criar ? imagem(pasta, k.nome) : QDir(pasta).filePath(QLatin1String(k.nome));
        EXPECT_EQ(gravarEstadoCaptura(k.comEstudo ? &v.estudo : nullptr, caminho, 2), k.grava) << k.nome;
        EXPECT_EQ(QFileInfo::exists(caminho + QStringLiteral(".ozpos")), k.grava) << k.nome;
    }
    EXPECT_FALSE(gravarEstadoCaptura(&v.estudo, QString(), 2));
    // A folder where the state file would go: not written, reported false.
    const QString bloqueada = imagem(pasta, "i.jpg");
    // A folder already holding the state file's name makes the write fail, and it must still be a
    // folder afterwards.
    QDir().mkpath(bloqueada + QStringLiteral(".ozpos"));
    EXPECT_FALSE(gravarEstadoCaptura(&v.estudo, bloqueada, 2));
    EXPECT_TRUE(QFileInfo(bloqueada + QStringLiteral(".ozpos")).isDir());
}

TEST(GravacaoEstadoCaptura, TheCurrent3dFilterIsNamedWithoutItsFolder) {
    ozra::teste::EstudoVistas v;
    CVolume3d vista(&v.estudo);
    v.estudo.volume3d = &vista;
    const QString pasta = pastaCapturas("filtros");
    // With .f3d added the name has 64 characters, and the record keeps the first 49, so the
    // expected name is 49 letters with no extension.
    const QString longo = QString(60, QLatin1Char('n'));
    struct Caso {
        QString caminho;
        QString nome;
    };
    // An extension already there is kept as written, .f3d is added only where there is none, and
    // outer blanks are trimmed, so a path of blanks gives an empty name.
    const Caso casos[] = {
        {QStringLiteral("C:/f/Osso"), QStringLiteral("Osso.f3d")},
        {QStringLiteral("C:/f/Osso.FLT"), QStringLiteral("Osso.FLT")},
        {QStringLiteral("/dados/filtros/Pele.F3D"), QStringLiteral("Pele.F3D")},
        {QStringLiteral("  /dados/Dente  "), QStringLiteral("Dente.f3d")},
        {QStringLiteral("/x/") + longo, (longo + QStringLiteral(".f3d")).left(49)},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    int n = 0;
    for (const Caso& k : casos) {
        vista.caminhoFiltro = k.caminho;
        // The counter gives each case its own picture, f0.jpg to f6.jpg, so no case can read the
        // state file of the one before.
        const QString jpg = imagem(pasta, QStringLiteral("f%1.jpg").arg(n++).toLatin1().constData());
        ASSERT_TRUE(gravarEstadoCaptura(&v.estudo, jpg, 0));
        const CPosicao r = ler(jpg + QStringLiteral(".ozpos"));
        EXPECT_EQ(QString::fromUtf8(r.filtro3d, static_cast<int>(qstrnlen(r.filtro3d, sizeof r.filtro3d))), k.nome)
            << k.caminho.toStdString();
        // Pane 0 is written like the others and not taken as absent.
        EXPECT_EQ(tags(r), QStringLiteral("SRC_LADO=0"));
    }
    // The view is declared after the study and so destroyed first; clearing the pointer keeps the
    // study from holding a dead view during its own destruction.
    v.estudo.volume3d = nullptr;
}
