#pragma once
// What the canal generation and canal controller tests share: the shown
// window over the phantom study with the generation installed, a canal
// model package in the data folder, a progress dialog fake that records
// what the worker sends and cancels at a chosen step, and the tube phantom
// of the test references with its NumPy mask.

#include "JanelaFantasma.h"

#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/segmentacao/CanalMandibular.h"
#include "mainwindow/ui/segmentacao/ProgressoCanal.h"
#include "segmentation/CDynamicSegEngine.h"
#include "support/AmbienteTeste.h"
#include "support/PacotesTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace ozra::teste {

/// The progress dialog of a run, as a fake: it keeps the values and labels
/// the worker queues and reports a cancel once a value of at least
/// `cancelarEm` has arrived (never when negative). `aoConsultar` runs each
/// time the wait loop asks (from inside the run's event processing).
class ProgressoFalso : public QObject, public IProgressoCanal {
    Q_OBJECT
public:
    std::vector<int> valores;
    QStringList rotulos;
    int cancelarEm = -1;
    bool fechado = false;
    std::function<void()> aoConsultar;

    QObject* receptor() override { return this; }
    bool cancelado() const override {
        if (aoConsultar) aoConsultar();
        return cancelarEm >= 0 && !valores.empty() && valores.back() >= cancelarEm;
    }
    void fechar() override { fechado = true; }

public slots:
    void setValue(int v) { valores.push_back(v); }
    void setLabelText(const QString& t) { rotulos << t; }
};

/// What a run holds of a fake: the run destroys it, the fake stays.
class VistaProgresso : public IProgressoCanal {
public:
    explicit VistaProgresso(ProgressoFalso* p) : m_p(p) {}
    QObject* receptor() override { return m_p; }
    bool cancelado() const override { return m_p->cancelado(); }
    void fechar() override { m_p->fechar(); }

private:
    ProgressoFalso* m_p;
};

/// The dialogs the runs made, in order (the fakes stay alive for the
/// test's checks).
struct RegistroProgresso {
    struct Criado {
        QString rotulo, botao;
        ProgressoFalso* dialogo;
    };
    std::vector<Criado> criados;
    int cancelarEm = -1;
    std::function<void()> aoConsultar;
};

/// The phantom of the references: a tube of 2000 along x in 0s, signed
/// 16-bit, and its canal mask on the 0.45 mm grid (1 canal, 0 not).
struct Tubo {
    vtkSmartPointer<vtkImageData> volume;
    std::vector<unsigned char> mascara;
    int tamanhoReamostrado[3] = {0, 0, 0};
    double origem[3] = {0, 0, 0};
};

/// A 0/5 mask on its own 1 mm grid (30 x 20 x 20 from (10, 20, 20)): a bar
/// along x of `valor`.
inline vtkSmartPointer<vtkImageData> barra(unsigned char valor = 5) {
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetDimensions(30, 20, 20);
    m->SetSpacing(1, 1, 1);
    m->SetOrigin(10, 20, 20);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memset(m->GetScalarPointer(), 0, 30 * 20 * 20);
    for (int z = 8; z < 12; ++z)
        for (int y = 8; y < 12; ++y)
            for (int x = 3; x < 27; ++x) *static_cast<unsigned char*>(m->GetScalarPointer(x, y, z)) = valor;
    return m;
}

inline QString modeloTeste(const char* nome) {
    return QStringLiteral(OZRA_MODELOS_TESTE "/") + QLatin1String(nome);
}

inline Tubo tubo() {
    Tubo t;
    QFile f(modeloTeste("referencias.json"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no test references: build the target ozra_modelos_teste_inferencia";
        return t;
    }
    const QJsonObject c = QJsonDocument::fromJson(f.readAll()).object().value("tubo").toObject();
    const QJsonArray tam = c.value("tamanho").toArray(), esp = c.value("espacamento").toArray(),
                     ori = c.value("origem").toArray(), rs = c.value("tamanhoReamostrado").toArray();
    t.volume = vtkSmartPointer<vtkImageData>::New();
    t.volume->SetDimensions(tam[0].toInt(), tam[1].toInt(), tam[2].toInt());
    t.volume->SetSpacing(esp[0].toDouble(), esp[1].toDouble(), esp[2].toDouble());
    for (int a = 0; a < 3; ++a) t.origem[a] = ori[a].toDouble();
    t.volume->SetOrigin(t.origem);
    t.volume->AllocateScalars(VTK_SHORT, 1);
    const QByteArray entrada = lerArquivo(modeloTeste(c.value("entrada").toString().toUtf8().constData()));
    const size_t n = size_t(tam[0].toInt()) * tam[1].toInt() * tam[2].toInt();
    EXPECT_EQ(size_t(entrada.size()), n * sizeof(short));
    if (size_t(entrada.size()) == n * sizeof(short))
        std::memcpy(t.volume->GetScalarPointer(), entrada.constData(), entrada.size());
    for (int a = 0; a < 3; ++a) t.tamanhoReamostrado[a] = rs[a].toInt();
    const QByteArray m = lerArquivo(modeloTeste(c.value("mascara").toString().toUtf8().constData()));
    t.mascara.assign(m.begin(), m.end());
    return t;
}

/// The window over the phantom, the generation installed behind the
/// exported entry, progress fakes in place of the dialog, the study's
/// working folder under HOME and the canal model package in the data
/// folder (`modelo`: a test model file; empty: no package). The working
/// folder `pasta` of HOME starts empty.
struct AmbienteCanal {
    JanelaFantasma t;
    RegistroProgresso progresso;
    QString pastaCaso;

    explicit AmbienteCanal(const char* modelo = "canal_limiar.onnx", const char* idioma = "pt-BR",
                           const char* pasta = "estudo-canal")
        : t({}, idioma) {
        instalarCanalMandibular();
        definirFabricaProgressoCanal([this](const QString& rotulo, const QString& botao) {
            auto d = std::make_unique<ProgressoFalso>();
            d->cancelarEm = progresso.cancelarEm;
            d->aoConsultar = progresso.aoConsultar;
            progresso.criados.push_back({rotulo, botao, d.get()});
            // The fake outlives the run for the checks: the run only closes it.
            fakes.push_back(std::move(d));
            return std::unique_ptr<IProgressoCanal>(new VistaProgresso(fakes.back().get()));
        });
        pastaCaso = pastaPessoal() + QLatin1Char('/') + QLatin1String(pasta);
        QDir(pastaCaso).removeRecursively();
        QDir().mkpath(pastaCaso);
        t.f->estudo->pastaCaso = pastaCaso;
        QFile::remove(arquivoPacote());
        if (modelo && *modelo) pacote(modelo);
    }
    ~AmbienteCanal() {
        definirFabricaProgressoCanal({});
        definirInicioTrabalhadorCanal({});
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        motor.SetMaskModifiedCallback({});
        motor.SetTargetActor(nullptr);
        motor.Initialize(nullptr, nullptr);
        QFile::remove(arquivoPacote());
    }
    AmbienteCanal(const AmbienteCanal&) = delete;
    AmbienteCanal& operator=(const AmbienteCanal&) = delete;

    static QString arquivoPacote() {
        return configuracaoGlobal()->pastaDados + QStringLiteral("f6a91c4d0b7e43aab3c55f7d2e8a1904.dat");
    }
    /// A zip package holding `modelo` as the canal model.
    static void pacote(const char* modelo) {
        ASSERT_TRUE(gravarPacote(arquivoPacote(), FormatoPacote::Zip,
                                 {{"mandibular_canal_3d_fullres.onnx", lerArquivo(modeloTeste(modelo))}}));
    }
    CVolumeCTR& estudo() { return *t.f->estudo; }
    QString arquivoMascara() const { return pastaCaso + QStringLiteral("/canal_mandibular.nii"); }
    QList<CInteracaoUsuario::Mensagem>& mensagens() { return t.r.roteiro.mostradas; }

    std::vector<std::unique_ptr<ProgressoFalso>> fakes;
};

}  // namespace ozra::teste
