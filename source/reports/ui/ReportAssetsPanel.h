#pragma once
// The image panel of the report editor: a searchable, sortable grid of the
// thumbnails of the JPEG captures and PDF documents in the patient's
// folders ("rep", "Imagens", "Documentos" and the folder itself). A double
// click asks the host to put the file on the page (assetActivated), the
// selection is announced (assetSelected), and a drag carries the files as
// local-file URLs. The folders are watched; every notice, show and resize
// reloads through one 80 ms timer, so a burst of captures reloads once.
//
// Thumbnails are decoded at icon size (QImageReader's scaled size) after
// the header check (motivoRecusa), so a truncated or hostile file shows as
// a dark square and is never decoded.

#include <QListWidget>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMimeData;
class QTimer;

class ReportAssetListWidget : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

protected:
    /// The list's own drag data plus the items' files as local-file URLs,
    /// in item order.
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
};

class ReportAssetsPanel : public QWidget {
    Q_OBJECT

public:
    explicit ReportAssetsPanel(QWidget* parent = nullptr);

    void setPatientFolder(const QString& folder);
    QString patientFolder() const { return m_pastaPaciente; }
    /// The folders listed and watched, in order.
    QStringList folders() const { return m_pastas; }
    QStringList watchedFolders() const;
    void setSearchText(const QString& text);
    void setTitle(const QString& text);
    void setTitleVisible(bool visible);
    void setHoverPreviewEnabled(bool enabled);
    bool hoverPreviewEnabled() const { return m_previaFlutuante; }
    void setHideReportFolder(bool hide);
    bool hideReportFolder() const { return m_ocultarRep; }
    QString currentFileName() const;

    ReportAssetListWidget* list() const { return m_lista; }
    QComboBox* sortBox() const { return m_ordem; }
    QWidget* hoverPopup() const { return m_popup; }
    /// How many reloads ran (the merging of notices is measured by it).
    int reloadCount() const { return m_recargas; }
    /// The delayed reload, as show, resize and the watcher start it.
    void scheduleReload();

signals:
    void assetActivated(QString fileName);
    void assetSelected(QString fileName);

public slots:
    void reload();
    void emitActivated();
    void emitSelected();
    void showHoverPreview(QListWidgetItem* item);
    void hideHoverPreview();
    void onApplicationStateChanged(Qt::ApplicationState state);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ajustarGrade();
    void esticarAviso();

    QLabel* m_titulo = nullptr;
    QLineEdit* m_pesquisa = nullptr;
    QComboBox* m_ordem = nullptr;
    ReportAssetListWidget* m_lista = nullptr;
    QLabel* m_aviso = nullptr;
    QWidget* m_popup = nullptr;
    QLabel* m_popupImagem = nullptr;
    QLabel* m_popupCaminho = nullptr;
    QTimer* m_timer = nullptr;
    QFileSystemWatcher* m_vigia = nullptr;
    QString m_pastaPaciente;
    QStringList m_pastas;
    bool m_ocultarRep = false;
    bool m_previaFlutuante = false;
    int m_recargas = 0;
};
