#include "planning/GuideCropWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/CGuardaMalha.h"
#include "views/slices/LeitorStl.h"

#include <QFile>

#include <vtkCamera.h>
#include <vtkDataSet.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

QString caminhoIniPrincipal() {
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    return QStringLiteral("%1/%2.ini").arg(cfg->pastaBase, cfg->nomeProduto);
}

namespace {

void registrarRecusa(const QString& caminho, const QString& motivo) {
    gravarLog(QStringLiteral("[OzraDxViewer] Could not read the mesh %1: %2").arg(caminho, motivo));
}

/// A VTK reader's output, copied, once the guard has passed the file.
template <class Leitor>
vtkSmartPointer<vtkPolyData> lerVerificado(const QString& caminho, ozra::plataforma::FormatoMalha formato) {
    QString motivo;
    if (!ozra::plataforma::CGuardaMalha::compartilhada().verificar(caminho, formato, &motivo)) {
        registrarRecusa(caminho, motivo);
        return nullptr;
    }
    const QByteArray nome = QFile::encodeName(caminho);
    vtkNew<Leitor> leitor;
    leitor->SetFileName(nome.constData());
    leitor->Update();
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    malha->DeepCopy(leitor->GetOutput());
    return malha;
}

}  // namespace

vtkSmartPointer<vtkPolyData> lerMalhaGuia(const QString& caminho) {
    using ozra::plataforma::FormatoMalha;
    const QString minusculo = caminho.toLower();
    if (minusculo.endsWith(QLatin1String(".stl"))) {
        auto malha = vtkSmartPointer<vtkPolyData>::New();
        QString erro;
        if (!lerStl(caminho, malha, &erro, true)) {
            registrarRecusa(caminho, erro);
            return nullptr;
        }
        return malha;
    }
    if (minusculo.endsWith(QLatin1String(".ply"))) return lerVerificado<vtkPLYReader>(caminho, FormatoMalha::Ply);
    if (minusculo.endsWith(QLatin1String(".obj"))) return lerVerificado<vtkOBJReader>(caminho, FormatoMalha::Obj);
    return nullptr;
}

QString formatarNumeroCompacto(double valor) {
    QString t = QString::number(valor, 'f', 2);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

QString formatarTamanhoArquivo(qint64 bytes) {
    constexpr qint64 kKb = 1024, kMb = 1024 * 1024;
    if (bytes <= 0) return QStringLiteral("0 B");
    if (bytes < kKb) return QStringLiteral("%1 B").arg(bytes);
    if (bytes < kMb) return QStringLiteral("%1 KB").arg(formatarNumeroCompacto(static_cast<double>(bytes) / kKb));
    return QStringLiteral("%1 MB").arg(formatarNumeroCompacto(static_cast<double>(bytes) / kMb));
}

void enquadrarCameraMalha(vtkRenderer* renderizador, vtkDataSet* dados) {
    if (!renderizador || !dados || dados->GetNumberOfPoints() < 1) return;
    double b[6];
    dados->GetBounds(b);
    const double c[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    const double ex = std::abs(b[1] - b[0]), ey = std::abs(b[3] - b[2]), ez = std::abs(b[5] - b[4]);
    double a = std::max({ex, ey, ez});
    if (!(a > 0)) a = 1;
    double posicao[3] = {c[0], c[1], c[2]};
    double cima[3] = {0, 0, 0};
    if (ez > std::max(ex, ey)) {
        cima[2] = 1;
        posicao[1] += 3 * a;
    } else if (ey > ex) {
        cima[1] = 1;
        posicao[0] += 3 * a;
    } else {
        cima[0] = 1;
        posicao[1] += 3 * a;
    }
    vtkCamera* camera = renderizador->GetActiveCamera();
    if (!camera) return;
    camera->SetFocalPoint(c);
    camera->SetPosition(posicao);
    camera->SetViewUp(cima);
    camera->OrthogonalizeViewUp();
    renderizador->ResetCamera(b);
    renderizador->ResetCameraClippingRange(b);
}
