#pragma once
// The card grid both template galleries use: an icon grid whose height
// follows its width, so it never scrolls itself and the gallery's scroll
// area scrolls all sections together.

#include <QListWidget>
#include <QMap>
#include <QPixmap>

class QLayout;
class QHBoxLayout;
class QLineEdit;
class QListWidgetItem;
class QScrollArea;
class QVBoxLayout;

class GalleryGridList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kLarguraGrade = 332;
    static constexpr int kAlturaGrade = 472;

    explicit GalleryGridList(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// Rows of whole grid cells at `w` (at least one column); 0 when empty.
    int heightForWidth(int w) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

/// Takes every item out of `layout`. Its widgets are hidden, taken out of
/// their parent and deleted later, never at once: a rebuild may run inside
/// a handler of one of the lists it removes (a card's menu), which must
/// stay valid until that handler has returned.
void esvaziarLayoutGaleria(QLayout* layout);

/// The blank-document card's picture: a white 280 x 380 page with a grey
/// outline.
QPixmap figuraCartaoEmBranco();

/// `figura` scaled to fit w x h (aspect kept, smooth) and centred on a
/// w x h picture of the colour (8, 8, 8); the dark picture alone when
/// `figura` is null.
QPixmap figuraCentradaEscura(const QImage& figura, int w, int h);

/// The search row and the scroll area both galleries put under their
/// header row.
struct PartesGaleria {
    QLineEdit* busca = nullptr;
    QScrollArea* rolagem = nullptr;
    QWidget* conteudo = nullptr;
    QVBoxLayout* layoutConteudo = nullptr;
};

/// Adds to `coluna` the row "Pesquisar:" / "Search:" with the field
/// ("<prefixo>Search", placeholder `dica`) and the scroll area
/// ("<prefixo>Scroll", vertical bar always on, horizontal never) around the
/// content widget ("<prefixo>Content", margins 0 0 4 0, `espacamento`).
PartesGaleria montarBuscaERolagem(QWidget* dono, QVBoxLayout* coluna, const QString& prefixo, const QString& dica,
                                  int espacamento);

/// The files of `pasta` and its sub-folders matching `filtros` (as
/// listarArquivosFiltro), as absolute paths: those at the top in `raiz`, the
/// others in `grupos` under their sub-folder path joined with " / ". A
/// missing folder gives none.
void listarArquivosGaleria(const QString& pasta, const QString& filtros, QStringList& raiz,
                           QMap<QString, QStringList>& grupos);
/// Sorts by complete base name without regard to case, keeping ties.
void ordenarPorNomeGaleria(QStringList& arquivos);
/// The files whose lower-cased complete base name holds `filtro` (already
/// lower-cased); all of them for an empty filter.
QStringList filtrarPorNomeGaleria(const QStringList& arquivos, const QString& filtro);

/// The gallery's outer column (margins 16, spacing 10) with its header row
/// (margins 0, spacing 8) in `topo`; sets the object name and style sheet.
QVBoxLayout* montarColunaGaleria(QWidget* dono, const QString& nome, const char* estilo, QHBoxLayout*& topo);

/// The blank-document card: "Documento em branco" / "Blank document", an
/// empty path, the white page, the cards' size.
QListWidgetItem* novoCartaoEmBranco();
/// A card's size hint in both galleries.
inline constexpr QSize kTamanhoCartaoGaleria(296, 436);
