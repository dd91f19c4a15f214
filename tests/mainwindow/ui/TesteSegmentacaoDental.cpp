// The AI dental segmentation in the shown window over a band phantom (five
// density bands side by side along x and a block of exactly 200 after
// them, 0.3 mm), with the density band model installed as the dental model
// in the base folder's "3d/onnx/": reached from the 3D filters panel's
// segmentation tool, it adds the five coloured surfaces and the grey
// reference in their order, each drawn where its band lies (pixel checks
// of the 3D pane, saved under the build folder's screenshots/ia-dental/),
// with the worker's progress reaching the dialog by queued calls. Then the
// edge cases in one table, each on a fresh window.

#include "ApoioCanal.h"

#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/segmentacao/SegmentacaoDental.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "stores/CAtor.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

using namespace ozra::teste;

namespace {

constexpr int kNx = 100, kNy = 60, kNz = 40;
constexpr double kEsp = 0.3;
const double kOrigem[3] = {1.5, -2.0, 3.0};
/// The band model's densities of labels 1 to 5.
constexpr short kDensidades[5] = {600, 1000, 1400, 1800, 2200};

struct Esperado {
    const char* nome;
    QRgb cor;
    int x0, x1;  ///< the phantom's voxel columns of the band
};
const Esperado kEsperados[6] = {
    {"Maxilla IA", 0xF2E8C9, 6, 18},           {"Mandibula IA", 0xC39BD3, 22, 34},
    {"Dentes Sup IA", 0xE59866, 39, 51},       {"Dentes Inf IA", 0xF9E79F, 54, 66},
    {"Canal Mandibular IA", 0xE74C3C, 70, 82}, {"Cranio (Referencia)", 0xE5E5E5, 86, 96},
};

/// The phantom of modelos_teste.py's fantoma_dental, of `tipo` scalars;
/// `semBanda` (1 to 5) leaves that band out, `semCranio` the 200 block.
vtkSmartPointer<vtkImageData> fantomaDental(int tipo = VTK_SHORT, int semBanda = 0, bool semCranio = false) {
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(kNx, kNy, kNz);
    v->SetSpacing(kEsp, kEsp, kEsp);
    v->SetOrigin(kOrigem[0], kOrigem[1], kOrigem[2]);
    v->AllocateScalars(tipo, 1);
    for (int z = 0; z < kNz; ++z)
        for (int y = 0; y < kNy; ++y)
            for (int x = 0; x < kNx; ++x) {
                int valor = 0;
                if (z >= 9 && z < 33 && y >= 10 && y < 49) {
                    for (int k = 0; k < 5; ++k)
                        if (k + 1 != semBanda && x >= kEsperados[k].x0 && x < kEsperados[k].x1) valor = kDensidades[k];
                    if (!semCranio && x >= 86 && x < 96) valor = 200;
                }
                v->SetScalarComponentFromDouble(x, y, z, 0, tipo == VTK_UNSIGNED_CHAR ? valor / 10 : valor);
            }
    return v;
}

/// A progress dialog fake that cancels when `cancelarSe` says so.
class ProgressoDental : public ProgressoFalso {
    Q_OBJECT
public:
    std::function<bool(const ProgressoDental&)> cancelarSe;
    std::vector<Qt::HANDLE> threads;  ///< where each queued call arrived
    bool cancelado() const override {
        if (aoConsultar) aoConsultar();
        return cancelarSe && cancelarSe(*this);
    }
public slots:
    void setValue(int v) {
        threads.push_back(QThread::currentThreadId());
        valores.push_back(v);
    }
    void setLabelText(const QString& t) {
        threads.push_back(QThread::currentThreadId());
        rotulos << t;
    }
};

/// The shown window over the band phantom, the band model as the dental
/// model (`comModelo`, `comJson`), the dialog fakes and the worker's thread.
struct AmbienteDental {
    JanelaFantasma t;
    std::vector<std::unique_ptr<ProgressoDental>> dialogos;
    std::vector<QString> rotulos;
    std::function<bool(const ProgressoDental&)> cancelarSe;
    std::function<void()> aoConsultar;
    std::thread::id trabalhador;
    /// The worker starts only once the wait loop looked at the dialog: a
    /// case that acts from that look would miss it on a loaded machine,
    /// where the worker can end before the loop asks once.
    bool esperarConsulta = false;
    std::atomic<bool> consultado{false};

    explicit AmbienteDental(vtkSmartPointer<vtkImageData> volume = fantomaDental(), bool comModelo = true,
                            bool comJson = true, const char* modelo = "faixas_hu.onnx", bool falsos = true)
        : t([volume](Fantasma& f) {
              f.imagem = volume;
              f.estudo->imagemBruta = volume;
              f.estudo->estagioImagem->SetInputData(volume);
              f.estudo->estagioImagem->Update();
              volume->GetBounds(f.estudo->limites);
          }) {
        const QString pasta = pastaModeloDental();
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        if (comModelo) QFile::copy(modeloTeste(modelo), caminhoModeloDental());
        if (comJson) QFile::copy(modeloTeste("faixas_hu.json"), caminhoConfiguracaoDental());
        if (falsos)
            definirFabricaProgressoCanal([this](const QString& rotulo, const QString& botao) {
                auto d = std::make_unique<ProgressoDental>();
                d->cancelarSe = cancelarSe;
                d->aoConsultar = [this, f = aoConsultar] {
                    consultado = true;
                    if (f) f();
                };
                rotulos.push_back(rotulo + QLatin1Char('|') + botao);
                dialogos.push_back(std::move(d));
                return std::unique_ptr<IProgressoCanal>(new VistaProgresso(dialogos.back().get()));
            });
        definirInicioTrabalhadorCanal([this](std::function<void()> f) {
            return std::thread([this, f = std::move(f)] {
                trabalhador = std::this_thread::get_id();
                while (esperarConsulta && !consultado.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                f();
            });
        });
    }
    ~AmbienteDental() {
        definirFabricaProgressoCanal({});
        definirInicioTrabalhadorCanal({});
        definirObservadorProgressoCanal({});
        QDir(pastaModeloDental()).removeRecursively();
    }
    CVolumeCTR& estudo() { return *t.f->estudo; }
    QList<CInteracaoUsuario::Mensagem>& mensagens() { return t.r.roteiro.mostradas; }
    int elementos() { return estudo().elementos->elementos.size(); }
    /// The names of the elements from `de` on.
    QStringList nomes(int de) {
        QStringList r;
        for (int i = de; i < elementos(); ++i) r << estudo().elementos->elementos[i]->nome;
        return r;
    }
    void drenar() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

QStringList nomesEsperados(std::initializer_list<int> indices) {
    QStringList r;
    for (int i : indices) r << QLatin1String(kEsperados[i].nome);
    return r;
}

/// The table colour nearest to `p` by hue and saturation (lighting scales
/// the three components alike): its index, or -1 for a dark pixel (the
/// view's dark blue background).
int corMaisProxima(QRgb p) {
    const double m = std::max({qRed(p), qGreen(p), qBlue(p)});
    if (m < 90) return -1;
    int melhor = -1;
    double menor = 1e9;
    for (int i = 0; i < 6; ++i) {
        const QRgb c = kEsperados[i].cor;
        const double mc = std::max({qRed(c), qGreen(c), qBlue(c)});
        const double d = std::pow(qRed(p) / m - qRed(c) / mc, 2) + std::pow(qGreen(p) / m - qGreen(c) / mc, 2) +
                         std::pow(qBlue(p) / m - qBlue(c) / mc, 2);
        if (d < menor) {
            menor = d;
            melhor = i;
        }
    }
    return melhor;
}

}  // namespace

TEST(SegmentacaoDental, TheToolOfThe3dFiltersPanelAddsTheFiveSurfacesAndTheReferenceWhereTheirBandsLie) {
    AmbienteDental a;
    CVolumeCTR& e = a.estudo();
    const int antes = a.elementos();
    auto* ferramenta = a.t.j.findChild<QToolButton*>(QStringLiteral("btnFerramenta_segmentacao"));
    ASSERT_TRUE(ferramenta);
    a.t.r.roteiro.responderDialogo([](QDialog* d) {
        auto* b = d->findChild<QPushButton*>(QStringLiteral("btnSegmentarDentes"));
        if (!b) return 0;
        b->click();
        return d->result();
    });
    ferramenta->click();
    a.drenar();

    EXPECT_TRUE(a.mensagens().isEmpty());
    ASSERT_EQ(a.dialogos.size(), 1u);
    EXPECT_EQ(a.rotulos[0], QString::fromUtf8("Iniciando Segmentação 1:1...|Cancelar"));
    ProgressoDental& d = *a.dialogos[0];
    EXPECT_TRUE(d.fechado);
    EXPECT_EQ(d.valores, (std::vector<int>{5, 10, 85, 95, 87, 89, 91, 93, 95}));
    EXPECT_EQ(d.rotulos, (QStringList{"Redimensionando para 0.45mm...", "Preparando volume (Bruto)...",
                                      "Processando IA Dental (1/1)...", "Sincronizando com original (Resample 1:1)...",
                                      "Gerando malhas STL...", "Gerando contexto..."}));
    // The worker ran off the UI thread; its progress came by queued calls.
    EXPECT_NE(a.trabalhador, std::thread::id());
    EXPECT_NE(a.trabalhador, std::this_thread::get_id());
    for (Qt::HANDLE h : d.threads) EXPECT_EQ(h, QThread::currentThreadId());
    EXPECT_FALSE(segmentacaoDentalEmAndamento());

    // The six elements in order, in the table's colours, opaque.
    ASSERT_EQ(a.nomes(antes), nomesEsperados({0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kEsperados[i].nome);
        CAtor* el = e.elementos->elementos[antes + i];
        ASSERT_TRUE(el->ator);
        double cor[3];
        el->ator->GetProperty()->GetColor(cor);
        EXPECT_EQ(QColor::fromRgbF(cor[0], cor[1], cor[2]).rgb() & 0xFFFFFF, kEsperados[i].cor);
        EXPECT_EQ(el->cor & 0xFFFFFF, static_cast<int>(kEsperados[i].cor));
        EXPECT_DOUBLE_EQ(el->ator->GetProperty()->GetOpacity(), 1.0);
        EXPECT_DOUBLE_EQ(el->opacidade, 1.0);
        EXPECT_EQ(el->ator->GetProperty()->GetInterpolation(), VTK_PHONG);
        EXPECT_TRUE(e.volume3d->renderizador->GetViewProps()->IsItemPresent(el->ator));
        // The surface over its band (x from the voxel columns, y and z the
        // bands' common extent), within a voxel and a half of the 0.45 mm grid.
        auto* malha = vtkPolyData::SafeDownCast(el->ator->GetMapper()->GetInputDataObject(0, 0));
        ASSERT_TRUE(malha);
        ASSERT_GT(malha->GetNumberOfPoints(), 20);
        double b[6];
        malha->GetBounds(b);
        const double caixa[6] = {kOrigem[0] + kEsperados[i].x0 * kEsp,
                                 kOrigem[0] + (kEsperados[i].x1 - 1) * kEsp,
                                 kOrigem[1] + 10 * kEsp,
                                 kOrigem[1] + 48 * kEsp,
                                 kOrigem[2] + 9 * kEsp,
                                 kOrigem[2] + 32 * kEsp};
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(b[k], caixa[k], 0.7) << k;
    }
    // The last element added is shown (the window's command).
    EXPECT_TRUE(e.elementos->elementos.last()->ator->GetVisibility());

    // The 3D pane from above, the study's volume hidden: each band's
    // colour over its band.
    CFormBuilder* b3d = a.t.j.builderDoLado(kLado3d);
    ASSERT_TRUE(b3d && b3d->janelaVTK());
    e.volume->VisibilityOff();
    vtkRenderer* r = e.volume3d->renderizador;
    vtkCamera* c = r->GetActiveCamera();
    const double centro[3] = {kOrigem[0] + 50 * kEsp, kOrigem[1] + 30 * kEsp, kOrigem[2] + 20 * kEsp};
    c->SetFocalPoint(centro);
    c->SetPosition(centro[0], centro[1], centro[2] + 200);
    c->SetViewUp(0, 1, 0);
    c->ParallelProjectionOff();
    r->ResetCamera();
    e.renderizar3d();
    a.drenar();
    const QImage quadro = b3d->janelaVTK()->grabFramebuffer();
    ASSERT_FALSE(quadro.isNull());
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/ia-dental");
    QDir().mkpath(pasta);
    quadro.save(pasta + QStringLiteral("/superficies-3d.png"));
    const int alturaJanela = r->GetRenderWindow()->GetSize()[1];
    const double escala = double(quadro.height()) / alturaJanela;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kEsperados[i].nome);
        const double meio = (kEsperados[i].x0 + kEsperados[i].x1 - 1) / 2.0;
        r->SetWorldPoint(kOrigem[0] + meio * kEsp, centro[1], kOrigem[2] + 32 * kEsp, 1);
        r->WorldToDisplay();
        const double* p = r->GetDisplayPoint();
        const int px = static_cast<int>(p[0] * escala), py = static_cast<int>((alturaJanela - 1 - p[1]) * escala);
        ASSERT_TRUE(quadro.rect().contains(px, py));
        int certos = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -1; dx <= 1; ++dx) certos += corMaisProxima(quadro.pixel(px + dx, py + dy)) == i;
        EXPECT_GE(certos, 12) << "at " << px << "," << py << ": " << std::hex << quadro.pixel(px, py);
    }
    // Between two bands the background shows.
    r->SetWorldPoint(kOrigem[0] + 20 * kEsp, centro[1], kOrigem[2] + 32 * kEsp, 1);
    r->WorldToDisplay();
    const int fx = static_cast<int>(r->GetDisplayPoint()[0] * escala);
    const int fy = static_cast<int>((alturaJanela - 1 - r->GetDisplayPoint()[1]) * escala);
    const int fundo = corMaisProxima(quadro.pixel(fx, fy));
    EXPECT_NE(fundo, 0) << std::hex << quadro.pixel(fx, fy);
    EXPECT_NE(fundo, 1) << std::hex << quadro.pixel(fx, fy);
    e.volume->VisibilityOn();
}

TEST(SegmentacaoDental, TheCommandShowsTheProgressDialogThenTheSurfaces) {
    // The program's own dialog, as a new user sees it.
    AmbienteDental a(fantomaDental(), true, true, "faixas_hu.onnx", false);
    const int antes = a.elementos();
    int vistos = 0;
    QString rotulo;
    QTimer espia;
    espia.setInterval(5);
    QObject::connect(&espia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                ++vistos;
                rotulo = p->labelText();
                EXPECT_EQ(p->windowModality(), Qt::WindowModal);
                EXPECT_EQ(p->maximum(), 100);
            }
    });
    espia.start();
    a.t.j.slotGerarSegmentacaoDental();
    espia.stop();
    EXPECT_GT(vistos, 0);
    EXPECT_FALSE(rotulo.isEmpty());
    EXPECT_TRUE(a.mensagens().isEmpty());
    EXPECT_EQ(a.nomes(antes), nomesEsperados({0, 1, 2, 3, 4, 5}));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w)) {
            EXPECT_FALSE(p->isVisible());
        }
}

// The edge cases of a run, each on a fresh window.
TEST(SegmentacaoDental, EdgeCases) {
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<AmbienteDental>()> ambiente;
        std::function<void(AmbienteDental&, int antes)> verificar;
        std::function<void(AmbienteDental&)> preparar = {};
    };
    using M = CInteracaoUsuario::Icone;
    const auto umaCaixa = [](AmbienteDental& a, M icone, const char* titulo, const QString& texto) {
        ASSERT_EQ(a.mensagens().size(), 1);
        EXPECT_EQ(a.mensagens()[0].icone, icone);
        EXPECT_EQ(a.mensagens()[0].titulo, QLatin1String(titulo));
        EXPECT_EQ(a.mensagens()[0].texto, texto);
        EXPECT_EQ(a.mensagens()[0].botoes, int(CInteracaoUsuario::Ok));
    };
    const Caso casos[] = {
        {"a second start while one runs: \"Processamento em andamento.\"",
         [] { return std::make_unique<AmbienteDental>(); },
         [&](AmbienteDental& a, int antes) {
             umaCaixa(a, M::Informacao, "Aguarde", QStringLiteral("Processamento em andamento."));
             EXPECT_EQ(a.dialogos.size(), 1u);
             EXPECT_EQ(a.nomes(antes), nomesEsperados({0, 1, 2, 3, 4, 5})) << "the first run goes on";
         },
         [](AmbienteDental& a) {
             bool feito = false;
             a.esperarConsulta = true;
             a.aoConsultar = [&a, feito]() mutable {
                 if (feito) return;
                 feito = true;
                 a.t.j.slotGerarSegmentacaoDental();
             };
         }},
        {"no model: nothing happens", [] { return std::make_unique<AmbienteDental>(fantomaDental(), false, false); },
         [](AmbienteDental& a, int antes) {
             EXPECT_TRUE(a.mensagens().isEmpty());
             EXPECT_TRUE(a.dialogos.empty());
             EXPECT_EQ(a.elementos(), antes);
         }},
        {"a model without its .json: the \"Erro\" box",
         [] { return std::make_unique<AmbienteDental>(fantomaDental(), true, false); },
         [&](AmbienteDental& a, int antes) {
             umaCaixa(a, M::Critico, "Erro",
                      QString::fromUtf8("Arquivo de configuração JSON não encontrado em ") + pastaModeloDental());
             EXPECT_TRUE(pastaModeloDental().startsWith(configuracaoGlobal()->pastaBase + "/3d/onnx"));
             EXPECT_TRUE(a.dialogos.empty());
             EXPECT_EQ(a.elementos(), antes);
         }},
        {"no voxel of label 4: no \"Dentes Inf IA\"",
         [] { return std::make_unique<AmbienteDental>(fantomaDental(VTK_SHORT, 4)); },
         [](AmbienteDental& a, int antes) {
             EXPECT_TRUE(a.mensagens().isEmpty());
             EXPECT_EQ(a.nomes(antes), nomesEsperados({0, 1, 2, 4, 5}));
         }},
        {"an empty skull reference is still added",
         [] { return std::make_unique<AmbienteDental>(fantomaDental(VTK_SHORT, 0, true)); },
         [](AmbienteDental& a, int antes) {
             ASSERT_EQ(a.nomes(antes), nomesEsperados({0, 1, 2, 3, 4, 5}));
             auto* m = vtkPolyData::SafeDownCast(
                 a.estudo().elementos->elementos.last()->ator->GetMapper()->GetInputDataObject(0, 0));
             ASSERT_TRUE(m);
             EXPECT_EQ(m->GetNumberOfPoints(), 0);
         }},
        {"a cancel during the windows leaves the scene unchanged and skips the resampling back",
         [] {
             // Three windows of the 3 x 3 x 3 model on a 300-voxel-wide phantom.
             auto v = vtkSmartPointer<vtkImageData>::New();
             v->SetDimensions(300, kNy, kNz);
             v->SetSpacing(kEsp, kEsp, kEsp);
             v->AllocateScalars(VTK_SHORT, 1);
             std::memset(v->GetScalarPointer(), 0, size_t(300) * kNy * kNz * sizeof(short));
             return std::make_unique<AmbienteDental>(v, true, true, "conv3x3.onnx");
         },
         [](AmbienteDental& a, int antes) {
             EXPECT_EQ(a.elementos(), antes);
             EXPECT_TRUE(a.mensagens().isEmpty());
             ASSERT_EQ(a.dialogos.size(), 1u);
             EXPECT_TRUE(a.dialogos[0]->fechado);
             EXPECT_FALSE(a.dialogos[0]->rotulos.contains("Sincronizando com original (Resample 1:1)..."));
             EXPECT_FALSE(a.dialogos[0]->rotulos.contains("Gerando malhas STL..."));
         },
         [](AmbienteDental& a) {
             a.cancelarSe = [](const ProgressoDental& d) { return !d.valores.empty() && d.valores.back() >= 10; };
             // The worker waits at its step 10 until the UI thread took the
             // step in and passed the Cancel on: three windows of a tiny
             // model end in a few milliseconds, and on a loaded machine the
             // worker would be resampling before the UI thread ran once.
             definirObservadorProgressoCanal([](int p, const std::atomic<bool>& cancelar) {
                 const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                 while (p >= 10 && !cancelar.load() && std::chrono::steady_clock::now() < limite)
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
             });
         }},
        {"a cancel during the surfaces delivers those already done", [] { return std::make_unique<AmbienteDental>(); },
         [](AmbienteDental& a, int antes) {
             EXPECT_TRUE(a.mensagens().isEmpty());
             EXPECT_EQ(a.nomes(antes), nomesEsperados({0}));
             EXPECT_FALSE(a.dialogos[0]->rotulos.contains("Gerando contexto..."));
         },
         [](AmbienteDental& a) {
             a.cancelarSe = [](const ProgressoDental& d) { return d.rotulos.contains("Gerando malhas STL..."); };
         }},
        {"an 8-bit volume: \"Tipo escalar nao suportado\"",
         [] { return std::make_unique<AmbienteDental>(fantomaDental(VTK_UNSIGNED_CHAR)); },
         [&](AmbienteDental& a, int antes) {
             umaCaixa(a, M::Critico, "Erro IA Dental",
                      QStringLiteral("Houve um erro no processamento: Tipo escalar nao suportado"));
             EXPECT_EQ(a.elementos(), antes);
         }},
        {"a model that fails at run time: the runtime's text",
         [] { return std::make_unique<AmbienteDental>(fantomaDental(), true, true, "falha_execucao.onnx"); },
         [](AmbienteDental& a, int antes) {
             ASSERT_EQ(a.mensagens().size(), 1);
             EXPECT_EQ(a.mensagens()[0].titulo, "Erro IA Dental");
             EXPECT_TRUE(a.mensagens()[0].texto.startsWith("Houve um erro no processamento: "));
             EXPECT_TRUE(a.mensagens()[0].texto.contains("Reshape")) << a.mensagens()[0].texto.toStdString();
             EXPECT_EQ(a.elementos(), antes);
             ASSERT_EQ(a.dialogos.size(), 1u);
             EXPECT_TRUE(a.dialogos[0]->fechado);
         }},
        {"the worker cannot start", [] { return std::make_unique<AmbienteDental>(); },
         [&](AmbienteDental& a, int antes) {
             umaCaixa(
                 a, M::Critico, "Erro IA Dental",
                 QStringLiteral("Houve um erro no processamento: ") +
                     QString::fromStdString(
                         std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)).what()));
             EXPECT_EQ(a.elementos(), antes);
             EXPECT_TRUE(a.dialogos[0]->fechado);
         },
         [](AmbienteDental&) {
             definirInicioTrabalhadorCanal([](std::function<void()>) -> std::thread {
                 throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
             });
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<AmbienteDental> a = c.ambiente();
        if (c.preparar) c.preparar(*a);
        const int antes = a->elementos();
        a->t.j.slotGerarSegmentacaoDental();
        a->drenar();
        c.verificar(*a, antes);
        EXPECT_FALSE(segmentacaoDentalEmAndamento());
        for (const auto& d : a->dialogos) EXPECT_TRUE(d->fechado);
    }
}

#include "TesteSegmentacaoDental.moc"
