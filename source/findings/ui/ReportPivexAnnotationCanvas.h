#pragma once
// The odontogram canvas of the findings view: one picture of the patient
// with its annotations (CDesenho records in the picture's own pixels, so
// zoom and pan never move them) and the tree of the odontogram's regions
// (teeth and their parts) laid over it. A click, a typed entry, a spoken
// command or the keyboard selects a region; every annotation that carries a
// description reference is tied to the region under it.
//
// The odontogram region editor draws on the same canvas: it loads a picture
// without a drawings file, draws with the pencil or the frame, hands its
// regions over with setDrawings and takes a drawing back with
// removeLastDrawing right after drawingCommitted. Those operations stay
// public.
//
// The annotations file is the shared drawing sheet (stores/ArrayOfDesenho.h);
// the point lists of strokes, curves and three-point arrows go to the side
// file beside it (stores/NosDesenho.h).

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

struct CDesenho;

class ReportPivexAnnotationCanvas : public QWidget {
    Q_OBJECT

public:
    /// One outline stroke of a region: a pencil segment (kind 1) from
    /// (x, y) to (x2, y2), of which only the start counts in a search, or a
    /// frame (kind 5).
    struct RegionDrawing {
        double x = 0, y = 0, x2 = 0, y2 = 0;
        int drawingType = 0;
        double thickness = 2;
    };
    /// One node of the odontogram's region tree; `type` "tomografico" marks
    /// a group whose children are the selectable regions.
    struct RegionNode {
        QString name;
        QString abbr;
        QString type;
        QRectF box;
        QList<RegionDrawing> drawings;
        QList<RegionNode> children;
    };

    explicit ReportPivexAnnotationCanvas(QWidget* parent = nullptr);
    ~ReportPivexAnnotationCanvas() override;

    // Setters: none emits a signal (setTool may finish a curve).
    void setTool(int code);
    void setColor(const QColor& cor);
    void setThickness(int espessura);
    void setFontSize(int tamanho);
    void setBold(bool negrito);
    void setDescription(const QString& reference, const QString& label, const QColor& cor);
    void setReferenceText(const QString& texto);
    void setStampFolder(const QString& pasta);
    void setAnnotationsVisible(bool visivel);
    void setCenterLinesVisible(bool visivel);
    void setRegions(const QList<RegionNode>& arvore);
    void setZoom(int percent);
    /// The region editor's name for setZoom.
    void setZoomPercent(int percent) { setZoom(percent); }
    void setPan(const QPointF& deslocamento);

    /// Saves the drawings of the picture shown so far, then shows
    /// `imagePath` with the drawings of `drawingsPath` (none read nor
    /// written when it is empty). False, with the canvas empty, when the
    /// picture is refused or unreadable; false, with everything kept, when
    /// the earlier drawings could not be saved.
    bool loadImage(const QString& imagePath, const QString& drawingsPath);
    /// Writes the drawings when changed; false only when the file could not
    /// be written (the old file then stays whole and `modified` stays set).
    bool saveAnnotations();
    /// Shows copies of `lista` (null entries skipped).
    void setDrawings(const QList<CDesenho*>& lista);
    void clearAnnotations();
    void removeLastDrawing();
    /// The region editor's name for removeLastDrawing.
    void undoLastDrawing() { removeLastDrawing(); }
    void removeAnnotationsWithReference(const QString& reference);
    QStringList annotationReferences() const;
    /// The canvas's own drawings (not copies) carrying `reference` in their
    /// tag or visible group, in painting order.
    QList<CDesenho*> drawingsForReference(const QString& reference) const;

    // Regions.
    bool selectRegionAt(const QPointF& pontoImagem);
    bool selectRegion(const QString& reference, const QString& label);
    bool navigateRegion(int direction);
    bool regionAnchor(const QString& reference, QPointF& ponto) const;
    void registerAnnotationRegions();
    QList<QPair<QString, QString>> regionEntries() const;
    void addAnnotationAt(const QPointF& pontoImagem, const QString& reference, const QString& label, const QColor& cor,
                         int tool);
    static bool isToothRegion(const RegionNode& no);
    /// The rectangle outlined when `no` itself is selected, and the one
    /// covering its children.
    static QRectF regionRect(const RegionNode& no);
    static QRectF childrenRect(const RegionNode& no);

    // Drawings made by the canvas's gestures.
    CDesenho* createDrawing(int tool, const QPointF& inicio, const QPointF& fim) const;
    void notifyCommitted(CDesenho* desenho);
    void finishCurve();
    /// Delete on the canvas: the last point of a selected curve of several
    /// points, else the selected drawing (annotationRemoved for a finding).
    void deleteSelectedDrawing();

    /// The index of the topmost drawing under `p` (image pixels), or -1.
    int hitTest(const QPointF& p) const;
    /// A drawing's extent in image pixels, grown for one of no size.
    static QRectF drawingBounds(const CDesenho& d);
    /// A measurement's length in millimetres, one decimal, no unit, from
    /// the picture's own resolution (96 dpi when it states none).
    QString measurementText(const CDesenho& d) const;

    // The view transform: the picture's rectangle in widget pixels, and
    // points between picture and widget.
    QRectF imageRect() const;
    QPointF imageToWidget(const QPointF& p) const;
    QPointF widgetToImage(const QPointF& p) const;

    // State, for the view and the tests.
    const QImage& image() const { return m_imagem; }
    const QString& imagePath() const { return m_caminhoImagem; }
    const QString& drawingsPath() const { return m_caminhoDesenhos; }
    const QList<CDesenho*>& drawings() const { return m_desenhos; }
    int tool() const { return m_ferramenta; }
    int zoomPercent() const { return m_zoomPercent; }
    int thickness() const { return m_espessura; }
    int fontSize() const { return m_tamanhoFonte; }
    QColor color() const { return m_cor; }
    bool bold() const { return m_negrito; }
    const QString& referenceText() const { return m_referenceText; }
    const QString& descriptionRef() const { return m_descriptionRef; }
    const QString& descriptionLabel() const { return m_descriptionLabel; }
    QPointF pan() const { return {m_panX, m_panY}; }
    int selectedIndex() const { return m_selectedIndex; }
    const CDesenho* currentDrawing() const { return m_currentDrawing; }
    const QString& selectedRegionRef() const { return m_selectedRegionRef; }
    const QString& selectedRegionLabel() const { return m_selectedRegionLabel; }
    QRectF regionHighlight() const { return m_regionHighlight; }
    const QList<RegionNode>& regions() const { return m_regioes; }
    /// The region recorded for a drawing (empty when none).
    QString drawingRegionRef(const CDesenho* d) const { return m_drawingRegionRef.value(d); }
    QString drawingRegionLabel(const CDesenho* d) const { return m_drawingRegionLabel.value(d); }
    const QString& stampFolder() const { return m_pastaCarimbos; }
    bool annotationsVisible() const { return m_anotacoesVisiveis; }
    bool centerLinesVisible() const { return m_linhasCentraisVisiveis; }
    bool isModified() const { return m_modified; }

signals:
    void statusMessage(QString message);
    void changed();
    void drawingCommitted();
    void regionSelected(QString reference, QString label);
    void annotationCreated(QString reference, QString label, QColor color);
    void annotationRemoved(QString reference, QString regionRef, QString regionLabel);
    void annotationRelocated(QString reference);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    using TesteNo = std::function<bool(const RegionNode&)>;
    bool anchorWhere(const TesteNo& teste, QPointF& ponto) const;
    void recordRegion(const CDesenho* d);
    /// Deletes the drawing at `i` with its map entries; a drawing in
    /// progress that goes ends without being committed.
    void deleteDrawingAt(int i);
    void deleteAllDrawings();
    void clampPan();
    void clearRegionSelection();
    CDesenho* selectedDrawing() const;
    /// Whether the image point `p` lies within the grab distance of the
    /// mouse at `mouse` (widget pixels).
    bool withinGrab(const QPointF& p, const QPointF& mouse) const;
    /// The index of the first point record of `d` within the grab distance.
    int grabbedPoint(const CDesenho& d, const QPointF& mouse) const;
    void leftPress(const QPointF& mouse);
    void leftRelease();
    void paintDrawing(QPainter& p, const CDesenho& d, double s) const;
    void paintMaskRun(QPainter& p, const QList<const CDesenho*>& run, double s) const;
    void paintHandles(QPainter& p, const CDesenho& d) const;
    /// The decoded stamp of a reference, null when it has none that can be
    /// shown; decoded once per file and modification time.
    QImage stampFor(const QString& tag) const;

    struct Carimbo {
        qint64 modificado = 0;
        QImage imagem;
    };

    QImage m_imagem;
    int m_pontosPorMetro = 0;
    mutable QHash<QString, Carimbo> m_carimbos;
    QPoint m_panLastGlobal;
    QPixmap m_pixmap;
    QString m_caminhoImagem;
    QString m_caminhoDesenhos;
    QList<CDesenho*> m_desenhos;
    int m_ferramenta = 0;
    int m_zoomPercent = 30;
    int m_espessura = 3;
    int m_tamanhoFonte = 22;
    QColor m_cor = QColor(0, 128, 128);
    QString m_referenceText = QStringLiteral("IID+");
    QString m_descriptionRef;
    QString m_descriptionLabel;
    bool m_negrito = false;
    bool m_pressing = false;
    int m_selectedIndex = -1;
    CDesenho* m_currentDrawing = nullptr;
    int m_dragHandle = -1;
    bool m_curveInProgress = false;
    QPointF m_rubberPoint;
    QPointF m_pressPoint, m_lastPoint;
    double m_panX = 0, m_panY = 0;
    bool m_panning = false;
    QString m_selectedRegionRef, m_selectedRegionLabel;
    QRectF m_regionHighlight;
    QList<RegionNode> m_regioes;
    QHash<const CDesenho*, QString> m_drawingRegionRef, m_drawingRegionLabel;
    QString m_pastaCarimbos;
    bool m_anotacoesVisiveis = true;
    bool m_linhasCentraisVisiveis = false;
    bool m_modified = false;
};
