#pragma once
// The report editor window in a test: a patient folder of its own, the
// scripted user installed, and documents and pictures made in code.

#include "JanelaCanvasPainel.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CPaginaImpressao.h"
#include "support/RoteiroInstalado.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace ozra::teste {

inline void tocar(const QString& caminho, const QByteArray& dados = QByteArray()) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(dados);
}

inline CPaginaImpressao* paginaComQuadro() {
    auto* d = new CPaginaImpressao();
    d->Largura = 150;
    d->Altura = 90;
    d->desenhos << quadroCheio(100, 100, 300, 200, qRgb(200, 30, 30));
    return d;
}

struct EditorTeste {
    QCoreApplication* app = aplicacao();
    QTemporaryDir tmp;
    RoteiroInstalado roteiro;
    QString paciente = tmp.filePath(QStringLiteral("paciente"));
    QPointer<ReportEditorWindow> janela = new ReportEditorWindow();

    EditorTeste() { QDir().mkpath(paciente); }
    ~EditorTeste() {
        if (janela) {
            janela->setAttribute(Qt::WA_DeleteOnClose, false);
            delete janela.data();
        }
    }
    ReportEditorRequest pedido(const QString& relatorio = QString()) const {
        ReportEditorRequest p;
        p.action = QStringLiteral("editar");
        p.reportPath = relatorio;
        p.patientPath = paciente;
        return p;
    }
    /// A changed document whose file is `relatorio` (not written).
    void documentoAlterado(const QString& relatorio) {
        CPaginaImpressao* d = paginaComQuadro();
        d->caminho = relatorio;
        janela->setReport(d, pedido(relatorio));
        janela->markDirty();
    }
    /// A report written to `caminho` and opened in the window.
    bool abrirGravado(const QString& caminho, bool somenteLeitura = false) {
        std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
        if (!salvarRelatorioQUZ(d.get(), caminho)) return false;
        return janela->openReportFile(pedido(caminho), somenteLeitura);
    }
    int perguntas() const {
        int n = 0;
        for (const auto& m : roteiro.roteiro.mostradas) n += m.icone == CInteracaoUsuario::Icone::Pergunta;
        return n;
    }
};

}  // namespace ozra::teste
