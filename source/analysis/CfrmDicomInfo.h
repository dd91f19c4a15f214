#pragma once
// The DICOM header viewer: a read-only window that lists the DICOM header of
// a study as a table of tag ("GGGG,EEEE"), element name and value.
//
// Filled in one of two ways:
// - popular, from entries the caller already holds: the main window's
//   command "actionDicom_Info" hands it the DICOM summary of the open study
//   (CBuildPST::resumoDicom);
// - carregarArquivo, from a path: the summary reader (listarResumoDicom,
//   stores/ResumoDicom.h) takes the entries from the study's "dicom.xml" or
//   from the header of its first readable DICOM file.
// Every request opens a new window; closing it hides it.
//
// The viewer parses nothing itself: the summary reader reads headers only
// through the DICOM guard's child process, and files the child cannot read
// are passed over and named in the log. Values come from outside and stay
// plain text: the items are plain table items under the view's default
// delegate, with no tooltip, so markup in a value shows as it is written.
//
// Form "frmDicomInfo": `centralwidget` whose `horizontalLayout` holds the
// table `grdInfo` (three columns "Tag", "Nome" / "Name", "Valor" / "Value");
// title "Dicom Info"; 900 x 600. UI thread only.

#include "stores/ElementoDicom.h"

#include <QMainWindow>

class QHBoxLayout;
class QTableWidget;

class CfrmDicomInfo : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmDicomInfo(QWidget* pai = nullptr);

    /// One row per entry, in list order: tag, name and value in columns 0,
    /// 1 and 2; the columns are sized to their contents and the last one
    /// stretches to the table's width. An empty list leaves only the
    /// headers.
    void popular(const ResumoDicom& itens);
    /// popular with the summary of `caminho` (a study folder or a file).
    void carregarArquivo(const QString& caminho);

    QWidget* centralwidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QTableWidget* grdInfo = nullptr;
};
