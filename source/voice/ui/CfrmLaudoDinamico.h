#pragma once
// The dynamic report form: the findings of the open case (phases under the
// report root 8999) and their details, in the report section of the
// planning panel. The main window creates it once and keeps it.
//
// So far: its two buttons, which ask the window to open the document
// templates and the report editor, its signals, and the removal of a
// finding from the plan. The findings and details grids, their editing and
// ordering come with the form itself: until then recarregarAchados,
// usarAtualContexto and pesquisar do nothing.

#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <functional>

struct CFases;
class QLabel;
class QPushButton;

class CfrmLaudoDinamico : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmLaudoDinamico(QWidget* parent = nullptr);

    /// What the study does after phases left its plan: clears its current
    /// phase when it is one of `removidas`, marks the case changed and
    /// renders its views. The window hands it; the form knows no study.
    using FasesRemovidas = std::function<void(const QList<CFases*>& removidas)>;
    void definirFasesRemovidas(FasesRemovidas f) { m_fasesRemovidas = std::move(f); }

    /// Deletes the finding phase `id` and its descendants from the open
    /// study's plan (and their saved view states from the store's list),
    /// then tells the study through the hook above. Emits nothing. False
    /// when `id` is below 1, no study is open or the plan has no such phase.
    bool removerAchado(int id);
    /// Refills the findings grid (and, with `comDetalhes`, the details grid).
    void recarregarAchados(bool comDetalhes);
    /// Selects the first findings row, from the current one, whose caption
    /// contains `texto`.
    void pesquisar(const QString& texto);

    QPushButton* botaoModelosDocumento() const { return m_modelos; }
    QPushButton* botaoEditorRelatorios() const { return m_editor; }

signals:
    void signalFasesLaudoExcluidas(QList<int> idsExcluidos);
    void signalAchadosLaudoExcluidos(QStringList achados);
    void abrirModelosDocumentoRequested();
    void abrirEditorRelatoriosRequested();

public slots:
    /// Stores the current view settings in the selected row's view state.
    void usarAtualContexto();
    void abrirModelosDocumentoClick();
    void abrirEditorRelatoriosClick();

private:
    QPushButton* m_modelos = nullptr;
    QPushButton* m_editor = nullptr;
    QLabel* m_aviso = nullptr;
    FasesRemovidas m_fasesRemovidas;
};
