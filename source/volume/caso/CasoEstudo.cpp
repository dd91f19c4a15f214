#include "volume/caso/CasoEstudo.h"

#include "app/CConfiguracaoGlobal.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/ArquivoCaso.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CBuildPST.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {
QString arquivoDoCaso(const CVolumeCTR& estudo, const char* nome) {
    return QDir(estudo.pastaCaso).filePath(QString::fromLatin1(nome));
}
}  // namespace

bool salvarCasoEstudo(CVolumeCTR* estudo, QStringList* falhas) {
    QStringList erros;
    const auto falhou = [&erros](const QString& caminho, const QString& erro) {
        erros.append(caminho + QStringLiteral(": ") + erro);
    };
    if (!estudo || estudo->pastaCaso.isEmpty()) {
        erros.append(QStringLiteral("no study or no case folder"));
    } else {
        QDir().mkpath(estudo->pastaCaso);
        QString erro;
        const QString cef = arquivoDoCaso(*estudo, "paciente.cef");
        if (estudo->caso && estudo->pontos && !salvarCaso(cef, *estudo->pontos, *estudo->caso, &erro))
            falhou(cef, erro);

        const QString plan = arquivoDoCaso(*estudo, "paciente.plan");
        if (estudo->dados && !salvarPlano(estudo->dados->fases(), plan, estudo->elementos, estudo, &erro))
            falhou(plan, erro);

        if (estudo->cortes && estudo->cortes->editorDesenhos) {
            const QString desenhos = arquivoDoCaso(*estudo, "desenhos.dat");
            if (!salvarArrayOfDesenho(desenhos, estudo->cortes->editorDesenhos->desenhos, &erro))
                falhou(desenhos, erro);
        }
    }
    if (falhas) *falhas = erros;
    return erros.isEmpty();
}

void carregarCasoEstudo(CVolumeCTR* estudo) {
    if (!estudo || estudo->pastaCaso.isEmpty()) return;
    const QString cef = arquivoDoCaso(*estudo, "paciente.cef");
    if (estudo->caso && QFileInfo::exists(cef)) carregarCaso(cef, estudo->caso, estudo->pontos);

    const QString plan = arquivoDoCaso(*estudo, "paciente.plan");
    if (estudo->dados && QFileInfo::exists(plan)) {
        try {
            carregarPlano(estudo->dados->fases(), plan, estudo->elementos, estudo);
        } catch (const std::exception&) {
            // The plan reader keeps what it read; opening goes on.
        }
        estudo->dados->adotarFasesPlano();
    }

    const QString desenhos = arquivoDoCaso(*estudo, "desenhos.dat");
    if (estudo->cortes && estudo->cortes->editorDesenhos && QFileInfo::exists(desenhos))
        carregarArrayOfDesenho(desenhos, estudo->cortes->editorDesenhos->desenhos);
}
