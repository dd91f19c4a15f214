// Painting the canal mask in the shown window, as the canal generation
// leaves it: the phantom study in the panes, a canal element in 3D built from
// a mask with a block of 5s, the brush engine holding the mask with the
// overlay as its mask-modified callback. The axial pane shows the block in
// the canal colour at 0.75 over the CT grey; a stroke with tool 17 sent
// through the axial pane's interactor paints the mask and the overlay
// follows; the main window's 100 ms timer puts the new surface into the 3D
// pane; undo takes both away. The panes are saved under the build folder's
// screenshots/pincel-canal/.

#include "FantasmaJanela.h"
#include "JanelaFantasma.h"

#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "segmentation/CDynamicSegEngine.h"
#include "segmentation/nucleo/SuperficieMascara.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/OverlayCanal.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>

#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkMapper.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>
#include <cstring>

using namespace ozra::teste;

namespace {

/// The canal colour: a green no phantom grey or bone shade has.
const QColor kCorCanal(0, 255, 0);

QImage quadroDo(QUZ3dView& j, int lado) {
    CFormBuilder* b = j.builderDoLado(lado);
    return b && b->janelaVTK() ? b->janelaVTK()->grabFramebuffer() : QImage();
}

/// Display position (VTK's, origin bottom left) of a world point in a view.
QPoint telaDe(vtkRenderer* r, double x, double y, double z) {
    r->SetWorldPoint(x, y, z, 1);
    r->WorldToDisplay();
    const double* d = r->GetDisplayPoint();
    return {static_cast<int>(std::lround(d[0])), static_cast<int>(std::lround(d[1]))};
}

/// The frame's pixel at a world point of the view (the frame's rows run top
/// down).
QRgb pixelEm(const QImage& q, vtkRenderer* r, double x, double y, double z) {
    const QPoint p = telaDe(r, x, y, z);
    return q.pixel(p.x(), q.height() - 1 - p.y());
}

/// Pixels of the canal's green, lit or not.
int verdes(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y);
            n += qGreen(p) > 90 && qRed(p) < qGreen(p) / 2 && qBlue(p) < qGreen(p) / 2;
        }
    return n;
}

void esperarMalha(QUZ3dView&, CDynamicSegEngine& motor, vtkActor* ator, vtkSmartPointer<vtkPolyData>& atual) {
    // The worker rebuilds at its next poll; the window's timer takes it. A
    // rebuild may start during the edit and hand over a surface of part of
    // it, with the rebuild of the whole edit still to come; and a rebuild
    // from before an undo may land after it. So the wait is for the surface
    // of the mask as it now is (the worker's surface of the mask's labelled
    // region equals the whole mask's), not merely for another surface. The
    // surface shown before is held meanwhile: once a late surface replaced
    // it, freed, the next one could take its address and pass for it.
    const vtkIdType esperados = BuildMaskSurface(motor.GetMaskSnapshot(), MaskSurfaceOptions{})->GetNumberOfPoints();
    ASSERT_GT(esperados, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* m = vtkPolyData::SafeDownCast(ator->GetMapper()->GetInputDataObject(0, 0));
            return m && m != atual.Get() && m->GetNumberOfPoints() == esperados && !motor.HasPendingMesh();
        },
        10000));
    atual = vtkPolyData::SafeDownCast(ator->GetMapper()->GetInputDataObject(0, 0));
    QTest::qWait(150);
}

TEST(PincelCanalJanela, ABrushStrokePaintsTheOverlayAndThe3dSurfaceAndUndoTakesThemAway) {
    JanelaFantasma t;
    CVolumeCTR& e = *t.f->estudo;
    ASSERT_TRUE(e.cortes && e.cortes->axial && e.elementos);
    CCorte2d* axial = e.cortes->axial;
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/pincel-canal");
    QDir().mkpath(pasta);

    // The mask on the study's grid (1 mm): a block of 5s over x 32..47 (half
    // in the bone block, half in the air), y and z 12..19.
    auto mascara = vtkSmartPointer<vtkImageData>::New();
    mascara->CopyStructure(t.f->imagem);
    mascara->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memset(mascara->GetScalarPointer(), 0, 64 * 64 * 64);
    for (int z = 12; z < 20; ++z)
        for (int y = 12; y < 20; ++y)
            for (int x = 32; x < 48; ++x) *static_cast<unsigned char*>(mascara->GetScalarPointer(x, y, z)) = 5;

    const QImage axialAntes = quadroDo(t.j, kLadoAxial);
    const QImage tresDAntes = quadroDo(t.j, kLado3d);
    ASSERT_FALSE(axialAntes.isNull() || tresDAntes.isNull());

    // What the canal generation does: the element from the mask's surface in
    // the canal colour, the engine bound with its target and the overlay.
    vtkSmartPointer<vtkPolyData> inicial = BuildMaskSurface(mascara, MaskSurfaceOptions{});
    ASSERT_GT(inicial->GetNumberOfPoints(), 0);
    e.adicionarCanalIA(inicial, QStringLiteral("Segmentação do Canal Mandibular "), 0, 0);
    const int indice = static_cast<int>(e.elementos->elementos.size()) - 1;
    CAtor* canal = e.elementos->elementos.last();
    ASSERT_TRUE(canal && canal->ator);
    e.setCorElemento(indice, kCorCanal);
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    motor.Initialize(&e, mascara);
    motor.SetTargetActor(canal->ator);
    motor.SetBrushRadius(3);
    auto overlay = atualizarOverlayCanal(&e, kCorCanal.redF(), kCorCanal.greenF(), kCorCanal.blueF());
    motor.SetMaskModifiedCallback(overlay);
    overlay(mascara);
    e.renderizar3d();
    QCoreApplication::processEvents();

    const QImage axialBloco = quadroDo(t.j, kLadoAxial);
    const QImage tresDBloco = quadroDo(t.j, kLado3d);
    axialBloco.save(pasta + QStringLiteral("/axial-bloco.png"));
    tresDBloco.save(pasta + QStringLiteral("/3d-bloco.png"));
    vtkRenderer* r = axial->renderer;
    const double z = axial->posicaoCorte();
    ASSERT_GE(z, 12);
    ASSERT_LT(z, 20);
    // Inside the block, over the bone and over the air (off the reference
    // lines at x 48 and y 16): 0.75 green over what was there; outside the
    // mask nothing changed.
    for (const double x : {44.0, 36.0}) {
        const QRgb antes = pixelEm(axialAntes, r, x, 14, z), depois = pixelEm(axialBloco, r, x, 14, z);
        EXPECT_NEAR(qRed(depois), 0.25 * qRed(antes), 8) << x;
        EXPECT_NEAR(qGreen(depois), 0.75 * 255 + 0.25 * qGreen(antes), 8) << x;
        EXPECT_NEAR(qBlue(depois), 0.25 * qBlue(antes), 8) << x;
    }
    for (const auto& p : {std::pair<double, double>{52, 22}, {20, 40}, {44, 30}}) {
        const QRgb antes = pixelEm(axialAntes, r, p.first, p.second, z),
                   depois = pixelEm(axialBloco, r, p.first, p.second, z);
        EXPECT_LE(std::abs(qRed(depois) - qRed(antes)) + std::abs(qGreen(depois) - qGreen(antes)) +
                      std::abs(qBlue(depois) - qBlue(antes)),
                  6)
            << p.first << "," << p.second;
    }
    const int verdes3dBloco = verdes(tresDBloco);
    EXPECT_GT(verdes3dBloco, verdes(tresDAntes) + 50) << "the canal element in 3D";

    // A stroke with the brush (tool 17), sent through the axial pane's
    // interactor: from (10, 40) to (28, 40) on the axial plane.
    e.cortes->setFerramenta(17);
    vtkRenderWindowInteractor* i = t.j.builderDoLado(kLadoAxial)->janelaVTK()->interactor();
    ASSERT_TRUE(i);
    const QPoint de = telaDe(r, 10, 40, z), ate = telaDe(r, 28, 40, z);
    vtkSmartPointer<vtkPolyData> malha = inicial;
    i->SetEventInformation(de.x(), de.y());
    i->InvokeEvent(vtkCommand::MouseMoveEvent);
    i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    EXPECT_TRUE(motor.IsBrushStrokeActive());
    for (int k = 1; k <= 12; ++k) {
        const QPoint p = de + (ate - de) * k / 12;
        i->SetEventInformation(p.x(), p.y());
        i->InvokeEvent(vtkCommand::MouseMoveEvent);
    }
    i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    EXPECT_FALSE(motor.IsBrushStrokeActive());
    const int zi = static_cast<int>(std::lround(z));
    for (int x : {10, 19, 28}) EXPECT_EQ(*static_cast<unsigned char*>(mascara->GetScalarPointer(x, 40, zi)), 5) << x;
    EXPECT_EQ(*static_cast<unsigned char*>(mascara->GetScalarPointer(19, 46, zi)), 0);
    EXPECT_TRUE(motor.CanUndo());

    // The overlay followed the stroke; the timer brings the surface.
    QCoreApplication::processEvents();
    const QImage axialTraco = quadroDo(t.j, kLadoAxial);
    for (double x : {12.0, 19.0, 26.0}) EXPECT_GT(qGreen(pixelEm(axialTraco, r, x, 40, z)), 150) << x;
    esperarMalha(t.j, motor, canal->ator, malha);
    double limites[6];
    malha->GetBounds(limites);
    EXPECT_LT(limites[0], 12) << "the surface reaches the stroke";
    const QImage tresDTraco = quadroDo(t.j, kLado3d);
    axialTraco.save(pasta + QStringLiteral("/axial-traco.png"));
    tresDTraco.save(pasta + QStringLiteral("/3d-traco.png"));
    t.j.grab().save(pasta + QStringLiteral("/janela-traco.png"));
    const int verdes3dTraco = verdes(tresDTraco);
    EXPECT_GT(verdes3dTraco, verdes3dBloco + 50) << "the stroke's tube in 3D";

    // Undo: the stroke leaves the mask, the overlay and the 3D surface.
    ASSERT_TRUE(motor.Undo());
    for (int x : {10, 19, 28}) EXPECT_EQ(*static_cast<unsigned char*>(mascara->GetScalarPointer(x, 40, zi)), 0) << x;
    QCoreApplication::processEvents();
    const QImage axialDesfeito = quadroDo(t.j, kLadoAxial);
    for (double x : {12.0, 19.0, 26.0}) {
        const QRgb antes = pixelEm(axialAntes, r, x, 40, z), depois = pixelEm(axialDesfeito, r, x, 40, z);
        EXPECT_LE(std::abs(qGreen(depois) - qGreen(antes)), 6) << x;
    }
    EXPECT_GT(qGreen(pixelEm(axialDesfeito, r, 40, 14, z)), 150) << "the block stays";
    esperarMalha(t.j, motor, canal->ator, malha);
    malha->GetBounds(limites);
    EXPECT_GT(limites[0], 28) << "back to the block";
    const QImage tresDDesfeito = quadroDo(t.j, kLado3d);
    axialDesfeito.save(pasta + QStringLiteral("/axial-desfeito.png"));
    tresDDesfeito.save(pasta + QStringLiteral("/3d-desfeito.png"));
    EXPECT_NEAR(verdes(tresDDesfeito), verdes3dBloco, verdes3dBloco / 10 + 20);

    motor.SetMaskModifiedCallback(nullptr);
    motor.SetTargetActor(nullptr);
    motor.Initialize(&e, nullptr);
    e.cortes->setFerramenta(2);
}

}  // namespace
