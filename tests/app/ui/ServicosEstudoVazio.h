#pragma once
// A study that answers every request with nothing; test fakes derive from it
// and override what they look at.

#include "app/ui/IServicosEstudo.h"

struct ServicosEstudoVazio : IServicosEstudo {
    QString pastaEstudo() const override { return QStringLiteral("/estudo"); }
    void renomearElemento(int, const QString&) override {}
    bool temSegundoVolume() const override { return false; }
    QStringList filtros3d() const override { return {}; }
    QImage miniaturaFiltro3d(const QString&, const QSize&) override { return {}; }
    QString filtro3dEmUso() const override { return {}; }
    void carregarFiltro3d(const QString&) override {}
    void renderizar3d() override {}
    void exportarSerieDicom(const QString&, const OpcoesExportacaoDicom&) override {}
};
