// The marked records painted by the axial overlay of the phantom study:
// which records show (view, phase, landmark switch), in which colours.
#include "VistaDesenhos.h"

#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"

#include <gtest/gtest.h>

using ozra::teste::contar;
using ozra::teste::Rgb;
using ozra::teste::VistaDesenhos;

namespace {

RegistroPonto* registro(double x1, double y1, double x2, double y2, double z, int tipo, int lado, int id) {
    auto* r = new RegistroPonto();
    definirPonto(r, x1, y1, z);
    r->definir(x2, y2, z, tipo);
    r->lado = lado;
    r->id = id;
    return r;
}

bool verdeRegistro(Rgb c) {
    return c.g >= 200 && c.r <= 80 && c.b <= 80;
}
bool magenta(Rgb c) {
    return c.r >= 200 && c.b >= 200 && c.g >= 90 && c.g <= 170;
}

TEST(RegistrosMarcados, OnlyThisViewsRecordsOfTheCurrentPhaseAndShownLandmarksArePainted) {
    VistaDesenhos v;
    const double z = v.corte();
    QList<RegistroPonto*>& l = v.e.estudo.pontos->lista1;
    l << registro(12, 20, 52, 20, z, 1, 3, 0)      // this view, current phase: painted green
      << registro(12, 44, 52, 44, z, 1, 1, 0)      // made on the coronal view
      << registro(12, 26, 52, 26, z, 1, 3, 99)     // another phase
      << registro(12, 50, 52, 50, z + 3, 1, 3, 0)  // off the slice
      << registro(50, 10, 50, 10, 50, 6, 3, 0);    // landmark beyond the middle on x and z
    v.e.cortes->pontoAtual = 4;
    v.e.cortes->setFerramenta(2);
    auto linha = [&](double y, const std::function<bool(Rgb)>& f) {
        vtkSmartPointer<vtkImageData> q = v.renderizar();
        const PontoTela a = v.tela(16, y), b = v.tela(28, y);
        return contar(q, a.x, a.y - 1, b.x, b.y + 1, f);
    };
    EXPECT_GT(linha(20, verdeRegistro), 5);
    EXPECT_EQ(linha(44, verdeRegistro), 0);
    EXPECT_EQ(linha(26, verdeRegistro), 0);
    EXPECT_EQ(linha(50, verdeRegistro), 0);
    const PontoTela m = v.tela(50, 10);
    auto marco = [&]() { return contar(v.renderizar(), m.x - 2, m.y - 2, m.x + 2, m.y + 2, magenta); };
    // A landmark shows only with every point shown, or as the current record
    // with the landmark tool.
    EXPECT_EQ(marco(), 0);
    v.e.cortes->setFerramenta(6);
    EXPECT_GT(marco(), 0);
    v.e.cortes->setFerramenta(2);
    v.perfil.mostrarTodosPontos = true;
    EXPECT_GT(marco(), 0);
    v.salvar(QStringLiteral("registros_marcados"));
    qDeleteAll(l);
    l.clear();
}

}  // namespace
