/*
 * Checks that an OpenGL context can really be created and made current, and logs what the driver
 * answers. verificarOpenGL logs the Qt environment, then has testarFormatoOpenGL probe the default
 * surface format, and that probe alone decides the result. When it fails, two looser formats are
 * probed just for their log lines, and motivo points the reader to them. The application object
 * must exist and the default format must be set before the call, because real windows and contexts
 * are made here.
 */
#include "app/ui/VerificacaoOpenGL.h"

#include "app/Log.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QWindow>

#include <memory>

namespace {
// Needs a current context, since glGetString asks that one; a null answer becomes "?" so that the
// log line can still be built.
QString textoGl(QOpenGLFunctions* f, GLenum nome) {
    const auto* s = reinterpret_cast<const char*>(f->glGetString(nome));
    return s ? QString::fromLocal8Bit(s) : QStringLiteral("?");
}

QString perfil(QSurfaceFormat::OpenGLContextProfile p) {
    switch (p) {
        case QSurfaceFormat::CoreProfile: return QStringLiteral("Core");
        case QSurfaceFormat::CompatibilityProfile: return QStringLiteral("Compatibility");
        default: return QStringLiteral("None");
    }
}
}  // namespace

bool testarFormatoOpenGL(const QSurfaceFormat& formato, const QString& rotulo) {
    // The cast selects the QScreen constructor; a bare nullptr would fit the one taking a parent
    // QWindow equally well and not compile.
    auto janela = std::make_unique<QWindow>(static_cast<QScreen*>(nullptr));
    janela->setSurfaceType(QSurface::OpenGLSurface);
    janela->setFormat(formato);
    janela->setGeometry(-32000, -32000, 8, 8);
    // makeCurrent needs a native surface, so the window is created here although it is never
    // shown.
    janela->create();
    auto contexto = std::make_unique<QOpenGLContext>();
    contexto->setFormat(formato);
    bool ok = false;
    if (!contexto->create()) {
        gravarLog(QStringLiteral("[SPLASH-DETAIL] Diagnostico OpenGL (%1) - context.create() FALHOU").arg(rotulo));
    } else if (!contexto->makeCurrent(janela.get())) {
        gravarLog(QStringLiteral("[SPLASH-DETAIL] Diagnostico OpenGL (%1) - makeCurrent() FALHOU apos context.create() "
                                 "ter sucesso")
                      .arg(rotulo));
    } else {
        QOpenGLFunctions* f = contexto->functions();
        // Read from the context after creation, this is the format actually granted, which can
        // differ from the requested one.
        const QSurfaceFormat obtido = contexto->format();
        gravarLog(QStringLiteral("[SPLASH-DETAIL] Diagnostico OpenGL (%1) - SUCESSO - Vendor='%2' Renderer='%3' "
                                 "Version='%4' - formato obtido: v%5.%6 profile=%7")
                      .arg(rotulo, textoGl(f, GL_VENDOR), textoGl(f, GL_RENDERER), textoGl(f, GL_VERSION),
                           QString::number(obtido.majorVersion()), QString::number(obtido.minorVersion()),
                           perfil(obtido.profile())));
        contexto->doneCurrent();
        ok = true;
    }
    // The context is destroyed before the window whose surface it used.
    contexto.reset();
    janela.reset();
    return ok;
}

bool verificarOpenGL(QString& motivo) {
    gravarLog(QStringLiteral("[SPLASH-DETAIL] Diagnostico OpenGL - ambiente: QT_OPENGL='%1' QT_ANGLE_PLATFORM='%2' "
                             "QT_QUICK_BACKEND='%3' QT_QPA_PLATFORM='%4' platformName='%5' telas=%6")
                  .arg(QString::fromLocal8Bit(qgetenv("QT_OPENGL")),
                       QString::fromLocal8Bit(qgetenv("QT_ANGLE_PLATFORM")),
                       QString::fromLocal8Bit(qgetenv("QT_QUICK_BACKEND")),
                       QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")), QGuiApplication::platformName(),
                       QString::number(QGuiApplication::screens().size())));
    if (testarFormatoOpenGL(QSurfaceFormat::defaultFormat(), QStringLiteral("OpenGL 3.2 Core - exigido pela VTK")))
        return true;
    QSurfaceFormat generico;
    generico.setRenderableType(QSurfaceFormat::OpenGL);
    generico.setProfile(QSurfaceFormat::CoreProfile);
    // The results of this probe and the next are not used: the function returns false even when
    // one of them succeeds.
    testarFormatoOpenGL(generico, QStringLiteral("Core generico, sem versao fixa"));
    testarFormatoOpenGL(QSurfaceFormat(), QStringLiteral("QSurfaceFormat() padrao do Qt, sem profile/versao"));
    motivo = QStringLiteral(
        "makeCurrent() FALHOU para o formato exigido pela VTK (ver linhas de diagnostico acima para "
        "os formatos alternativos testados)");
    return false;
}
