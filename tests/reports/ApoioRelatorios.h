#pragma once
// What the report tests share: a QGuiApplication (the report library has
// no widgets), objects and documents built in code, pictures written at a
// stated resolution, and the poppler tools that look at PDF files.

#include "app/CConfiguracaoGlobal.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/estudo/EstudoFalso.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <memory>

namespace ozra::teste {

/// The process's QGuiApplication (offscreen by the test main), the settings
/// read and the language set.
inline void aplicacaoRelatorios(const char* idioma = "pt-BR") {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nome[] = "ozra-teste-relatorios";
        static char* argv[] = {nome, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
    configuracaoGlobal()->carregarIni();
    configuracaoGlobal()->idioma = QString::fromLatin1(idioma);
}

/// An open study (as the records see it) of a patient, published while
/// alive: born 31/12/1980, attended 01/01/2024 (43 years), indication "Dr. X".
struct EstudoPaciente {
    RegistroCaso caso;
    EstudoFalso estudo;
    explicit EstudoPaciente(const QString& nome, const QString& pastaCaso = QString()) {
        caso.limpar();
        caso.setNome(nome);
        RegistroCaso::definirTexto(caso.indicacao, QStringLiteral("Dr. X"));
        RegistroCaso::definirTexto(caso.dataNasc, QStringLiteral("31/12/1980"));
        RegistroCaso::definirTexto(caso.dataAtend, QStringLiteral("01/01/2024"));
        estudo.caso = &caso;
        estudo.pastaCaso = pastaCaso;
        publicarEstudoTeste(&estudo);
    }
};

inline CDesenho* objeto(int tipo, double x, double y, double x2, double y2, const QString& texto = QString()) {
    auto* d = new CDesenho();
    d->tipo = tipo;
    d->x = x;
    d->y = y;
    d->x2 = x2;
    d->y2 = y2;
    d->texto = texto;
    return d;
}

/// A picture of four coloured quarters (red, green, blue, yellow from the
/// top left, clockwise) at `dpi`, so its placement, crop and mirroring can
/// be told from its pixels.
inline QImage quadrantes(int largura, int altura, double dpi = 96) {
    QImage img(largura, altura, QImage::Format_RGB32);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x) {
            const bool direita = x >= largura / 2, baixo = y >= altura / 2;
            img.setPixel(x, y,
                         !baixo ? (!direita ? qRgb(220, 0, 0) : qRgb(0, 200, 0))
                                : (direita ? qRgb(0, 0, 230) : qRgb(240, 220, 0)));
        }
    img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    return img;
}

inline QString gravarImagem(const QString& caminho, const QImage& img, const char* formato = nullptr) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    EXPECT_TRUE(img.save(caminho, formato)) << caminho.toStdString();
    return caminho;
}

inline QString pngBase64(const QImage& img) {
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&b, "PNG"));
    return QString::fromLatin1(png.toBase64());
}

/// A folder under the test's home, made.
inline QString pasta(const QString& nome) {
    const QString p = QDir(pastaPessoal()).filePath(nome);
    QDir().mkpath(p);
    return p;
}

/// Runs a tool and gives its standard output; `codigo` its exit code.
inline QString executar(const QString& programa, const QStringList& argumentos, int* codigo = nullptr) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    if (codigo) *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The share of pixels whose channels differ by more than `limiar` (of
/// 255) between two pictures, over the area they share when their sizes
/// differ by a pixel or two (a PDF's pages rounded up by its renderer);
/// 1 for pictures of other sizes.
inline double fracaoDiferente(const QImage& a, const QImage& b, int limiar) {
    if (a.isNull() || b.isNull() || std::abs(a.width() - b.width()) > 2 || std::abs(a.height() - b.height()) > 2)
        return 1.0;
    const QRect comum(0, 0, std::min(a.width(), b.width()), std::min(a.height(), b.height()));
    const QImage x = a.copy(comum).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.copy(comum).convertToFormat(QImage::Format_RGB32);
    long diferentes = 0;
    for (int j = 0; j < x.height(); ++j) {
        const QRgb* l1 = reinterpret_cast<const QRgb*>(x.constScanLine(j));
        const QRgb* l2 = reinterpret_cast<const QRgb*>(y.constScanLine(j));
        for (int i = 0; i < x.width(); ++i)
            if (std::abs(qRed(l1[i]) - qRed(l2[i])) > limiar || std::abs(qGreen(l1[i]) - qGreen(l2[i])) > limiar ||
                std::abs(qBlue(l1[i]) - qBlue(l2[i])) > limiar)
                ++diferentes;
    }
    return double(diferentes) / (double(x.width()) * x.height());
}

}  // namespace ozra::teste
