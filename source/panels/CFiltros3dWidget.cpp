#include "panels/CFiltros3dWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

QStringList CFiltros3dWidget::acoesFiltro() {
    return {QStringLiteral("actionCadastro3D"), QStringLiteral("pRepararFiltros"),
            QStringLiteral("pGaleriaPaciente"), QStringLiteral("pLimparVideo"),
            QStringLiteral("pAddVideo"),        QStringLiteral("pAplicarMPR"),
            QStringLiteral("pBloquearFiltro"),  QStringLiteral("pDesbloquearFiltro"),
            QStringLiteral("pAtualizarIcone"),  QStringLiteral("btnShiftPadrao")};
}

bool CFiltros3dWidget::executarAcaoFiltro(const QString& nome, const QString& parametros) {
    Q_UNUSED(parametros)
    if (!acoesFiltro().contains(nome)) return false;
    if (nome == QLatin1String("pLimparVideo")) {
        m_filtrosVideo.clear();
    } else if (nome == QLatin1String("pAddVideo")) {
        const QString f = filtroSelecionado();
        if (!f.isEmpty()) m_filtrosVideo << f;
    } else if (nome == QLatin1String("pRepararFiltros")) {
        auto* estudo = static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
        // The study's filters linked to the library's records again.
        if (estudo && estudo->volume3d) estudo->volume3d->atualizarFiltrosEstudo();
    } else if (nome == QLatin1String("pAplicarMPR") || nome == QLatin1String("pBloquearFiltro") ||
               nome == QLatin1String("pDesbloquearFiltro") || nome == QLatin1String("pAtualizarIcone")) {
        // These act on the filter chosen in the list; with none, nothing.
        if (!filtroSelecionado().isEmpty())
            gravarLog(QStringLiteral("[OzraDxViewer] Acao de filtro ainda nao disponivel nesta versao: %1").arg(nome));
    } else {
        // The transfer-function editor, the filter gallery window and the
        // scanner threshold window come with their own windows.
        gravarLog(QStringLiteral("[OzraDxViewer] Comando ainda nao disponivel nesta versao: %1").arg(nome));
    }
    return true;
}
