#pragma once
// The print layout preview: one print layout page of the open study at an
// adjustable zoom, with a strip of the study folder's JPG pictures and PDF
// documents along the right edge. A thumbnail dragged onto free space of
// the page lands there as a picture object; dragged onto an object it
// replaces that object's picture. The right button pans, the left button
// moves objects; the page is exported as JPG or PDF into the user's
// private temporary folder, or printed. The window changes the layout's
// objects in memory and saves nothing; it never owns the layout.
//
// Coordinates: the painting is scaled by the zoom, then moved by the pan;
// the page lies 30 pixels below the window's top (under the button frame)
// and the strip's entry i is drawn at (width - 50 - pan x, 30 + 50 i - pan
// y) in those coordinates. Presses are tested in window pixels: entry
// (y + pan y - 30) / 50, rounded down, is the one drawn under the pointer
// at zoom 1.
//
// Thumbnails are decoded by the checked picture reader at most 256 pixels
// on a side; a file it refuses gives an empty thumbnail, and is not placed
// on the page (the user is told why). Every opening makes a new window
// over the main window; closing it destroys it.

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>

class CPaginaImpressao;
struct CDesenho;
class QFrame;
class QListWidgetItem;
class QPushButton;
class QSlider;

class CfrmEditor : public QMainWindow {
    Q_OBJECT
public:
    /// One thumbnail of the strip.
    struct EntradaFaixa {
        QString caminho;
        QImage imagem;  ///< null when the file could not be read
    };

    /// The largest side a thumbnail is decoded at.
    static constexpr int kLadoMiniatura = 256;
    /// The side a thumbnail is painted at, and of a picture placed from it.
    static constexpr int kLadoFaixa = 50;
    /// The page's offset under the button frame.
    static constexpr int kTopoPagina = 30;

    explicit CfrmEditor(QWidget* pai = nullptr);
    ~CfrmEditor() override;

    /// Takes the layout (shared with the study that opened it) and sets
    /// the window title to its name; without a layout the title stays.
    void setRelatorio(std::shared_ptr<CPaginaImpressao> relatorio);
    std::shared_ptr<CPaginaImpressao> relatorio() const { return m_relatorio; }
    /// Refills the strip with the folder's "*.jpg" files, then its "*.pdf"
    /// files ("<pasta>/<file>"), letting pending events run between files.
    void carregarPasta(const QString& pasta);
    /// Adds one strip entry; a path containing "nada.jpg" and a path that
    /// is not a regular file are skipped.
    void adicionarArquivo(const QString& caminho);
    QString pasta() const { return m_pasta; }
    const QList<EntradaFaixa>& faixa() const { return m_faixa; }
    /// The strip's paths, in order.
    QStringList arquivos() const;

    /// The index of the first layout object whose box holds the page point
    /// (edges included); -1 for none.
    int objetoEm(int x, int y) const;
    /// Places `caminho` at the window point: on the object there its
    /// picture is replaced, else a picture object with the selected
    /// object's box is added (nothing without a selection).
    void soltarArquivo(const QPointF& ponto, const QString& caminho);

    double zoom() const { return m_zoom; }
    QPointF pan() const { return m_pan; }
    /// The strip entry index under the window point, -1 outside the strip
    /// or below its last entry.
    int entradaSob(const QPointF& ponto) const;
    int entradaEscolhida() const { return m_escolhida; }
    const CDesenho* selecionado() const { return m_selecionado; }

    /// Where the exports write: the user's private temporary folder.
    static QString arquivoExportacao(const QString& extensao);

    QSlider* controleZoom() const { return m_zoomSlider; }

public slots:
    virtual void setZoom(int valor);
    virtual void btnExportaPDF();
    virtual void btnExportaJPG();
    virtual void btnPrint();
    /// Selects a new 30 x 30 frame at the page's top-left corner, so that a
    /// following drop on free space adds a picture there (the item is not
    /// used).
    virtual void selecionaImagem(QListWidgetItem* item);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    /// The page point under a window point, as the presses take it.
    QPoint pontoPagina(const QPointF& ponto) const;
    /// Whether `caminho` may go on the page: a PDF or a picture the checked
    /// reader decodes; else the user is told and false.
    bool podeColocar(const QString& caminho) const;
    void selecionarNovo(double x1, double y1, double lado, const QString& caminho);
    void avisarFalha(const QString& arquivo, const QString& erro) const;

    std::shared_ptr<CPaginaImpressao> m_relatorio;
    QString m_pasta;
    QList<EntradaFaixa> m_faixa;
    double m_zoom = 1.0;
    QPointF m_pan{0, 0};
    QPointF m_ultima{0, 0};
    /// The selected object: one of the layout's, or m_novo.
    CDesenho* m_selecionado = nullptr;
    /// The frame of a picture being placed; not part of the layout.
    std::unique_ptr<CDesenho> m_novo;
    int m_escolhida = -1;
    QFrame* m_frame = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_jpg = nullptr;
    QPushButton* m_pdf = nullptr;
    QSlider* m_zoomSlider = nullptr;
};
