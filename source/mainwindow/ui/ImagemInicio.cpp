#include "mainwindow/ui/ImagemInicio.h"

#include "app/TiposEstudo.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/CVolumeCTR.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>

#include <vtkImageData.h>
#include <vtkWeakPointer.h>

QImage montarMosaicoInicio(const QVector<QImage>& celulas) {
    QImage mosaico(200, 200, QImage::Format_RGB32);
    mosaico.fill(Qt::black);
    QPainter p(&mosaico);
    for (int i = 0; i < 4 && i < celulas.size(); ++i) {
        const QImage& c = celulas[i];
        if (c.isNull() || c.width() <= 0 || c.height() <= 0) continue;
        const int x0 = (i % 2) * 100, y0 = (i / 2) * 100;
        const QImage e = c.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A landscape capture sits vertically centred, (1 - h / w) x 50 down;
        // a portrait one, for which that would be above its cell, sits at the
        // top, centred across.
        const double razao = double(c.height()) / c.width();
        const int y = razao <= 1 ? int((1 - razao) * 50) : 0;
        const int x = razao <= 1 ? 0 : (100 - e.width()) / 2;
        p.drawImage(x0 + x, y0 + y, e);
    }
    p.setPen(Qt::gray);
    p.drawLine(0, 100, 200, 100);
    p.drawLine(100, 0, 100, 200);
    p.end();
    return mosaico;
}

void QUZ3dView::gerarImagemInicio() {
    auto* estudo = this->estudo();
    if (!estudo || estudo->tipoEstudo != kEstudoVolume || !estudo->imagemBruta || estudo->limites[5] <= 0) return;
    // In the case folder, where the project file embeds it for the start
    // pages.
    if (estudo->pastaCaso.isEmpty()) return;
    CConfiguracaoGlobal::criarPasta(estudo->pastaCaso);
    const QString arquivo = QStringLiteral("%0/%1").arg(estudo->pastaCaso, QStringLiteral("inicio.png"));
    if (QFileInfo::exists(arquivo)) return;
    // While the 3D view prepares its shaded frame off the UI thread, a
    // capture of the 3D pane would wait for that work and hold the window
    // up: the thumbnail is taken once the preparation is over.
    if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(estudo->mapperVolume); m && m->GetPreparando()) {
        // The retry is for this study alone. Another open may begin before
        // it fires: its half-opened study is not captured (a capture of its
        // 3D pane would also make its first shaded frame wait on the UI
        // thread), and once that open has replaced this study (its mapper
        // gone with it) the retry is dropped: the open makes its own study's
        // thumbnail when it ends.
        struct Tentativa {
            QUZ3dView* janela;
            vtkWeakPointer<vtkMapperVolumeEstudo> mapper;
            void operator()() const {
                CVolumeCTR* atual = janela->estudo();
                if (!mapper || !atual || atual->mapperVolume.GetPointer() != mapper.GetPointer()) return;
                if (janela->m_abertura)
                    QTimer::singleShot(250, janela, *this);
                else
                    janela->gerarImagemInicio();
            }
        };
        QTimer::singleShot(250, this, Tentativa{this, m});
        return;
    }
    // The 3D pane, then the axial, sagittal and coronal panes, each captured
    // at screen size into the file and read back.
    // A pane that is not on the screen (its GL context not made yet) cannot
    // be read back: its cell stays black; with none on the screen nothing is
    // written, and the next open tries again.
    // Each pane is captured into a file of its own beside the thumbnail;
    // "inicio.png" itself is only ever written whole, once.
    const QString captura = QStringLiteral("%0/.inicio-captura.png").arg(estudo->pastaCaso);
    QVector<QImage> celulas;
    int capturadas = 0;
    for (const int lado : {0, 3, 2, 1}) {
        QImage c;
        CFormBuilder* b = builderDoLado(lado);
        QVTKOpenGLNativeWidget* vista = b ? b->janelaVTK() : nullptr;
        if (vista && vista->isVisible() && vista->isValid() && estudo->capturarImagem3d(captura, lado, -1, false))
            c.load(captura);
        QFile::remove(captura);
        if (!c.isNull()) ++capturadas;
        celulas << c;
    }
    // The captures leave the 3D window drawn at their scale: once more as
    // the pane shows it.
    estudo->renderizar3d();
    if (capturadas == 0) return;
    const QImage mosaico = montarMosaicoInicio(celulas);
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || !mosaico.save(&f, "PNG") || !f.commit()) {
        gravarLog(QStringLiteral("[OzraDxViewer] Miniatura do estudo nao gravada: %1").arg(arquivo));
    }
}
