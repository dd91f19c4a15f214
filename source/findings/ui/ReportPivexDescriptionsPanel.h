#pragma once
// The findings view's descriptions page: four tabs ("Todas" with the
// group box, the search field and the descriptions table; "Marcadas";
// "Digitados"; "Check List") over the annotation tools panel.
//
// The catalogue (finding kinds) is the data folder's one for the
// tomographic odontogram and the X-ray cache for every other type; it is
// read once per path and kept. The table is rebuilt on every keystroke of
// the search field from that cache; stamp icons come from a cache by folder
// and reference, so a refill reads no catalogue file.

#include "stores/CCatalogoDescricoes.h"

#include <QHash>
#include <QIcon>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class ReportPivexToolsPanel;
struct ReportAttendanceContext;

/// The stamp picture of a reference, scaled to `tamanho` keeping its aspect;
/// empty when folder or reference is empty, the reference is no plain file
/// name, the file is missing, or its header does not pass the image check.
QIcon loadStampIcon(const QString& pasta, const QString& referencia, int tamanho);

class ReportPivexDescriptionsPanel : public QWidget {
    Q_OBJECT

public:
    /// `contexto` is the view's attendance, read at each refill; it outlives
    /// the panel.
    ReportPivexDescriptionsPanel(const ReportAttendanceContext* contexto, QWidget* parent = nullptr);
    ~ReportPivexDescriptionsPanel() override;

    ReportPivexToolsPanel* toolsPanel() const { return m_ferramentas; }
    QTableWidget* descriptionsTable() const { return m_tabela; }
    QComboBox* groupCombo() const { return m_grupos; }
    QLineEdit* searchField() const { return m_pesquisa; }
    QCheckBox* exactPhraseCheck() const { return m_fraseExata; }
    QToolButton* voiceSearchButton() const { return m_voz; }
    QTableWidget* markedTable() const { return m_marcadas; }
    QLineEdit* typedEntryField() const { return m_digitado; }
    QTableWidget* typedTable() const { return m_digitados; }
    QTreeWidget* checklistTree() const { return m_checklist; }
    QPlainTextEdit* checklistText() const { return m_textoChecklist; }
    int selectedGroupId() const { return m_grupoSelecionado; }

    /// The descriptions of the current odontogram type's catalogue, read
    /// again only when its path changes.
    const QList<CDescricao>& descriptionCatalogue();
    /// The file the cached catalogue came from.
    QString catalogueFile() const { return m_catalogo ? m_catalogo->caminho : QString(); }
    void reloadDescriptionGroups();
    void fillDescriptionList(const QString& texto);
    void setVoiceSearchButtonState(bool ouvindo);
    /// Cached stamp icon of a reference (30 x 30).
    QIcon stampIcon(const QString& pasta, const QString& referencia);

public slots:
    void filterDescriptions(const QString& texto);
    void filterDescriptionsExactToggled();
    void filterDescriptionsByGroup(int indice);
    void openDescriptionDialog();

signals:
    void statusMessageRequested(const QString& texto);
    /// The description dialog was accepted and names a stamp folder.
    void stampFolderReported(const QString& pasta);

private:
    const ReportAttendanceContext* m_contexto;
    ReportPivexToolsPanel* m_ferramentas = nullptr;
    QTabWidget* m_abas = nullptr;
    QComboBox* m_grupos = nullptr;
    QLineEdit* m_pesquisa = nullptr;
    QToolButton* m_voz = nullptr;
    QCheckBox* m_fraseExata = nullptr;
    QTableWidget* m_tabela = nullptr;
    QTableWidget* m_marcadas = nullptr;
    QLineEdit* m_digitado = nullptr;
    QTableWidget* m_digitados = nullptr;
    QTreeWidget* m_checklist = nullptr;
    QPlainTextEdit* m_textoChecklist = nullptr;
    int m_grupoSelecionado = -1;
    std::unique_ptr<CCatalogoDescricoes> m_catalogo;
    QString m_marcaCatalogo;  ///< the catalogue file's time and size when read
    QHash<QString, QIcon> m_icones;
};
