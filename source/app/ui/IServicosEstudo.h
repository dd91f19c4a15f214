#pragma once
// What the shell's dialogs and tool windows need of the open study. The
// study's controller, its element list, its views and the main window's
// panels live above the shell; the open flow hands the shell an
// implementation with the study (definirServicosEstudo) and takes it back
// (null) when the study closes.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

/// The choices of the DICOM multi-file export window.
struct OpcoesExportacaoDicom {
    bool exportarTags = true;
    bool invertido = true;
    bool girarX = false;
    bool girarY = false;
    bool girarZ = false;
    int articulador = 0;  ///< 0 none, 1 Bioart, 2 Type A
    int volume = 0;       ///< 0 original, 1 with filters, 2 second volume
};

class IServicosEstudo {
public:
    virtual ~IServicosEstudo();
    /// The folder of the case files (the case folder; never the DICOM
    /// source folder), where what the user names is written.
    virtual QString pastaEstudo() const = 0;
    /// Gives the scene element at `indice` the file path `caminho` and shows
    /// its file name in the elements panel, rebuilding the panel's tree.
    virtual void renomearElemento(int indice, const QString& caminho) = 0;
    /// True while the study has a second volume loaded.
    virtual bool temSegundoVolume() const = 0;
    /// The study's 3D filter list: one file path per entry.
    virtual QStringList filtros3d() const = 0;
    /// The study's volume rendered off screen with the filter file; a null
    /// image when no volume is loaded.
    virtual QImage miniaturaFiltro3d(const QString& caminho, const QSize& tamanho) = 0;
    /// The 3D filter file in use (may be empty or missing).
    virtual QString filtro3dEmUso() const = 0;
    virtual void carregarFiltro3d(const QString& caminho) = 0;
    virtual void renderizar3d() = 0;
    /// Exports the current element's volume as a DICOM series into `pasta`
    /// (ending with "/").
    virtual void exportarSerieDicom(const QString& pasta, const OpcoesExportacaoDicom& opcoes) = 0;
};

/// Installs the implementation of the open study (not owned; null: no
/// study); returns the one it replaces.
IServicosEstudo* definirServicosEstudo(IServicosEstudo* servicos);
IServicosEstudo* servicosEstudo();
