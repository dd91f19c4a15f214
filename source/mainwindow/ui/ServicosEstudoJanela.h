#pragma once
// The open study as the shell's tool windows see it (IServicosEstudo): the
// filter gallery window lists the study's 3D filter library, previews each
// filter on the study's volume off screen and loads the one clicked into
// the 3D view. The window installs one for its life; every member asks the
// window's function for the current study and does nothing without one.
// Only files inside the data folder's filter library are loaded or
// previewed. An element renamed takes the typed file path as its name (its
// next export is written there) and the elements panel is redrawn through
// the hook the window hands over. The DICOM series export writes the
// selected element's volume in the patient's frame.

#include "app/ui/IServicosEstudo.h"

#include <functional>

class CVolumeCTR;

class ServicosEstudoJanela : public IServicosEstudo {
public:
    explicit ServicosEstudoJanela(std::function<CVolumeCTR*()> estudoAtual,
                                  std::function<void()> elementosMudaram = {});

    /// The case folder (where what the user names is written); the study
    /// folder when the study has none.
    QString pastaEstudo() const override;
    void renomearElemento(int indice, const QString& caminho) override;
    bool temSegundoVolume() const override;
    /// The library's files, in the order of the study's data store.
    QStringList filtros3d() const override;
    QImage miniaturaFiltro3d(const QString& caminho, const QSize& tamanho) override;
    QString filtro3dEmUso() const override;
    void carregarFiltro3d(const QString& caminho) override;
    void renderizar3d() override;
    void exportarSerieDicom(const QString& pasta, const OpcoesExportacaoDicom& opcoes) override;

private:
    std::function<CVolumeCTR*()> m_estudo;
    std::function<void()> m_elementosMudaram;
};
