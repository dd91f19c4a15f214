// The odontograms the program ships: what scripts/odontogramas makes is what
// data/odontogramas holds; the build lays each type's picture (at its
// drawing's size, and at half as "imgMenor.bmp") beside its regions file in
// the data folder's "odontograma/<type>/"; each type's regions, read by the
// regions editor's own reader, name every tooth the type draws with its
// parts, in both languages, and lie where the picture draws that tooth.
#include "app/DadosDistribuidos.h"
#include "stores/CCatalogoRegioesEditor.h"
#include "stores/CRegiao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace {

const QString kFonte = QStringLiteral(OZRA_SOURCE_DIR "/data/odontogramas");
const QString kDistribuido = QStringLiteral(OZRA_BINARY_DIR "/source/app/dados");

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Every file under `pasta`, by path relative to it.
QStringList arquivos(const QString& pasta) {
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

/// The width and height the drawing gives itself.
QSize tamanhoDoDesenho(const QString& svg) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<svg [^>]*width=\"(\\d+)\" height=\"(\\d+)\"")).match(conteudo(svg));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

struct Tipo {
    const char* nome;
    std::vector<int> quadrantes;
    /// The parts of a tooth, by key; "F" stands for the lingual face ("P"
    /// upper, "L" lower) and "E" for the biting face ("I" on incisors and
    /// canines, else "O").
    std::vector<const char*> partes;
    /// The part whose middle lies on the tooth's drawing (a crown or a box).
    const char* parteDesenhada;
};

const Tipo kTipos[] = {
    {"adulto", {1, 2, 3, 4}, {"V", "F", "M", "D", "E", "R"}, "E"},
    {"infantil", {5, 6, 7, 8}, {"V", "F", "M", "D", "E", "R"}, "E"},
    {"numerado", {1, 2, 3, 4, 5, 6, 7, 8}, {"N"}, "N"},
    {"tomografico", {1, 2, 3, 4}, {"C", "R"}, "C"},
};

QString chaveParte(const char* parte, int fdi) {
    const int q = (fdi / 10 - 1) % 4 + 1;
    const QString p = QLatin1String(parte);
    if (p == QLatin1String("F")) return q <= 2 ? QStringLiteral("P") : QStringLiteral("L");
    if (p == QLatin1String("E")) return fdi % 10 <= 3 ? QStringLiteral("I") : QStringLiteral("O");
    return p;
}

std::set<int> dentesDe(const std::vector<int>& quadrantes) {
    std::set<int> r;
    for (int q : quadrantes)
        for (int d = 1; d <= (q > 4 ? 5 : 8); ++d) r.insert(q * 10 + d);
    return r;
}

}  // namespace

TEST(OdontogramasDistribuidos, TheShippedFilesAreWhatTheScriptMakes) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QProcess script;
    script.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(OZRA_SOURCE_DIR "/scripts/odontogramas"), pasta.path()});
    ASSERT_TRUE(script.waitForFinished(120000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    const QStringList feitos = arquivos(pasta.path());
    ASSERT_EQ(feitos, arquivos(kFonte));
    ASSERT_EQ(feitos.size(), 2 * static_cast<int>(std::size(kTipos)));
    for (const QString& a : feitos) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_EQ(conteudo(QDir(pasta.path()).filePath(a)), conteudo(QDir(kFonte).filePath(a)))
            << "run scripts/odontogramas and commit what it writes";
    }
}

TEST(OdontogramasDistribuidos, TheBuildLaysEachPictureAtItsSizeBesideItsRegions) {
    QMap<QString, QString> manifesto;
    ASSERT_TRUE(ozra::dados::lerManifesto(kDistribuido + QStringLiteral("/manifesto.json"), &manifesto));
    for (const Tipo& t : kTipos) {
        SCOPED_TRACE(t.nome);
        const QString fonte = kFonte + QLatin1Char('/') + QLatin1String(t.nome);
        const QString relativo = QStringLiteral("odontograma/") + QLatin1String(t.nome);
        const QString pasta = kDistribuido + QLatin1Char('/') + relativo;
        const QSize tamanho = tamanhoDoDesenho(fonte + QStringLiteral("/imgMaior.svg"));
        ASSERT_TRUE(tamanho.isValid());
        EXPECT_EQ(QImage(pasta + QStringLiteral("/imgMaior.png")).size(), tamanho);
        EXPECT_EQ(QImage(pasta + QStringLiteral("/imgMenor.bmp")).size(), tamanho / 2);
        EXPECT_EQ(conteudo(pasta + QStringLiteral("/regioes_editor.json")),
                  conteudo(fonte + QStringLiteral("/regioes_editor.json")));
        for (const char* arquivo : {"/imgMaior.png", "/imgMenor.bmp", "/regioes_editor.json"})
            EXPECT_TRUE(manifesto.contains(relativo + QLatin1String(arquivo))) << arquivo;
    }
}

TEST(OdontogramasDistribuidos, EachTypeNamesItsTeethWithTheirPartsWhereThePictureDrawsThem) {
    for (const Tipo& t : kTipos) {
        SCOPED_TRACE(t.nome);
        const QString pasta = kDistribuido + QStringLiteral("/odontograma/") + QLatin1String(t.nome);
        const QImage figura(pasta + QStringLiteral("/imgMaior.png"));
        ASSERT_FALSE(figura.isNull());
        const QRect dentroDaFigura = figura.rect();
        const QRgb fundo = figura.pixel(2, 2);
        const CCatalogoRegioesEditor catalogo(pasta);
        ASSERT_EQ(catalogo.estado, ozra::json::EstadoArquivo::Lido);
        std::set<int> achados;
        for (const CRegiao& dente : catalogo.lista) {
            const int fdi = dente.abreviado.toInt();
            SCOPED_TRACE(dente.abreviado.toStdString());
            achados.insert(fdi);
            // "Portuguese||English", each naming the tooth's number.
            const QStringList nomes = dente.nome.split(QStringLiteral("||"));
            ASSERT_EQ(nomes.size(), 2) << dente.nome.toStdString();
            for (const QString& n : nomes) EXPECT_TRUE(n.endsWith(QStringLiteral("(%1)").arg(fdi))) << n.toStdString();
            QStringList partes, esperadas;
            for (const char* p : t.partes) esperadas << QStringLiteral("%1-%2").arg(fdi).arg(chaveParte(p, fdi));
            for (const CRegiao& parte : dente.children) {
                partes << parte.abreviado;
                EXPECT_EQ(parte.nome.split(QStringLiteral("||")).size(), 2) << parte.nome.toStdString();
                ASSERT_FALSE(parte.drawings.empty()) << parte.abreviado.toStdString();
                for (const CDesenho& d : parte.drawings) {
                    EXPECT_TRUE(dentroDaFigura.contains(QPointF(d.x, d.y).toPoint()));
                    EXPECT_TRUE(dentroDaFigura.contains(QPointF(d.x2, d.y2).toPoint()));
                }
                // The middle of the part that stands on the tooth's drawing
                // is drawn, not the picture's background.
                if (parte.abreviado == QStringLiteral("%1-%2").arg(fdi).arg(chaveParte(t.parteDesenhada, fdi))) {
                    const QPoint meio((parte.x + parte.x2) / 2, (parte.y + parte.y2) / 2);
                    EXPECT_NE(figura.pixel(meio), fundo) << "nothing drawn at " << meio.x() << ", " << meio.y();
                }
            }
            EXPECT_EQ(partes, esperadas);
        }
        EXPECT_EQ(achados, dentesDe(t.quadrantes));
    }
}
