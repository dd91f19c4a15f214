#pragma once
// The series choice of a DICOM folder that holds more than one series: a
// grid dialog listing the series identifiers beside a preview of the
// highlighted series' middle file, run modally through the user-interaction
// seam (tests answer it there).
//
// The preview is an image window of the slice views (CFatias) drawn into the
// dialog's render widget with the widget's own interactor: the first series
// shown frames the camera, later ones keep its zoom and pan.
//
// The preview file is a file from outside: it is read only through the DICOM
// guard's child process, never in this process.

#include "app/ui/CGUIGrid.h"

#include <QStringList>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <memory>

class CFatias;
class QListWidget;
class QVTKOpenGLStereoWidget;
class vtkImageData;

/// One series of a folder: its identifier as the series reader names it,
/// and its files in the reader's order.
struct RegistroSerie {
    QString uid;
    QStringList arquivos;
};

class CDlgSeries : public CGUIGrid {
    Q_OBJECT
public:
    /// The list "lstSeries" holds the series' identifiers in order, none
    /// current, beside the preview; at least half the main window's size,
    /// the list at most a third of its width.
    CDlgSeries(const QString& titulo, QWidget* pai, const QList<RegistroSerie>& series);
    ~CDlgSeries() override;

    /// The current item's text, or the first item's when none is current;
    /// empty for an empty list.
    QString serieEscolhida() const;
    QListWidget* lista() const { return m_lista; }
    /// The file the preview shows (empty: the preview is empty) and the
    /// image read from it (no points when it is empty).
    QString arquivoPrevia() const { return m_arquivoPrevia; }
    vtkImageData* imagemPrevia() const { return m_imagem; }
    QVTKOpenGLStereoWidget* vistaPrevia() const { return m_vista; }
    /// The preview window (fatias).
    CFatias* fatias() const { return m_fatias.get(); }

    /// The middle file of a series (index count / 2); empty for a series
    /// without files.
    static QString arquivoDoMeio(const RegistroSerie& serie);

    /// Shows the dialog for `series` with the normal cursor (a wait cursor
    /// again afterwards) and returns the series chosen. However the dialog
    /// ends, a series is chosen: the current or the first one.
    static QString escolher(const QList<RegistroSerie>& series);

public slots:
    /// The list's current row (not `row`) previews its series' middle file.
    void lwItemClique(int row) override;

private:
    QList<RegistroSerie> m_series;
    QListWidget* m_lista;
    QVTKOpenGLStereoWidget* m_vista;
    std::unique_ptr<CFatias> m_fatias;
    vtkSmartPointer<vtkImageData> m_imagem;
    QString m_arquivoPrevia;
};
