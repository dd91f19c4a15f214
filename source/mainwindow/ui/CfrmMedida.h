#pragma once
// The measurement profiles' two windows: the editor window (list, search,
// form, colours, delete) and the short picker that opens with the
// measurement tool and makes the chosen profile the study's current one.

#include <QDialog>
#include <QIcon>
#include <QMainWindow>
#include <QStyledItemDelegate>

#include <memory>

class CMedidaPropPST;
class MedidaProp;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTableView;

/// Whether a profile's name says curve ("curva" or "curve" in the name
/// simplified, lower-cased and without spaces).
bool perfilDeCurva(const QString& nome);

class CfrmMedida : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmMedida(QWidget* parent = nullptr);
    ~CfrmMedida() override;

    /// Shows the profile with that id (a new one when there is none) on the
    /// form tab.
    void editarPorId(int id);
    void setFecharAoSalvar(bool v) { m_fecharAoSalvar = v; }
    CMedidaPropPST* armazem() const { return m_armazem.get(); }
    /// The profile shown on the form.
    const MedidaProp& atual() const { return *m_atual; }

signals:
    void medidaSalva(int idMedida);

public slots:
    /// Writes the form's profile; a profile that cannot be written is
    /// reported to the user and neither announced nor closed over.
    virtual bool salvar();
    virtual void cancelar();
    virtual void novo();
    virtual void Buscar();
    /// Adds a colour row (the colour dialog's choice, or `cor` when valid).
    virtual void AddCor();
    void adicionarCor(const QColor& cor);
    virtual void DelCor();
    virtual void seleciona(const QModelIndex& indice);
    virtual void excluirRegistro();
    virtual void chkAnguloClick();

private:
    void mostrar(const MedidaProp& p);
    void recarregar();

    std::unique_ptr<CMedidaPropPST> m_armazem;
    std::unique_ptr<MedidaProp> m_atual;
    bool m_fecharAoSalvar = false;
    QTabWidget* tabWidget;
    QTableView* tableView;
    QLineEdit *txtBusca, *txtId, *txtNome, *txtHaste, *txtEspessura, *txtTamFonte, *txtCasas, *txtSufixo;
    QCheckBox *ckbLinque, *chkAngulo;
    QListWidget* lstCores;
};

class CfrmSelMedida : public QDialog {
    Q_OBJECT
public:
    explicit CfrmSelMedida(QWidget* parent = nullptr);
    ~CfrmSelMedida() override;
    /// Refills the list from the store: one row per profile, then "+Add".
    void popular();
    /// Makes the profile current and selects its tool; closes accepted.
    void aplicarMedida(int id);
    QListWidget* lista() const { return lwMedida; }

public slots:
    void seleciona(QListWidgetItem* item);
    void editarMedidaPorId(int id);
    void onMedidaSalva(int idMedida);
    void cancelarSelecao() { reject(); }

private:
    CfrmMedida* abrirEditor();

    QListWidget* lwMedida;
    std::unique_ptr<CMedidaPropPST> m_armazem;
    bool m_editando = false;
};

/// The picker's rows with a small edit icon at their right end: a left
/// click on it opens that profile in the editor instead of applying it.
/// The "+Add" row has none.
class CMedidaItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CMedidaItemDelegate(CfrmSelMedida* seletor);
    /// The icon square of a row: 14 x 14, its left edge 19 pixels left of
    /// the row's right edge, centred in height.
    static QRect quadradoIcone(const QRect& linha);
    void paint(QPainter* painter, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcao,
                     const QModelIndex& indice) override;

private:
    CfrmSelMedida* m_seletor;
    QIcon m_icone;
};
