#pragma once
// The Slices window: numbered JPG series of the open study, written into
// its case folder.
//
//   Automatic  parallel cuts of one slice view around its current slice,
//              an amount on each side at a spacing ("<prefix>_NN.jpg"),
//              optionally after a picture of the panoramic ("Panc_1.jpg");
//   Custom     cuts at the axial positions kept as child phases of the
//              current planning phase ("Adicionar" keeps one);
//   GIF        frames of the four panes ("axi", "sagi", "coro", "3d") in
//              "<case>/temp" while the chosen view steps towards smaller
//              coordinates and the 3D density and transparency ramp;
//   3D         turntable frames of the 3D view ("3d_NN.jpg").
//
// "Atualizar quadro" crops the study to the slab the series covers (in the
// GIF and 3D tabs to a box of the typed size) and, in the first two tabs,
// publishes the positions as markers of the cross-section pane. NN is the
// last two digits of the running number (100 gives 00: the names are a
// format); the GIF and 3D series continue after the files already there.
// The ramps divide by the count, so the last frame stops one step short.
//
// The window binds to the study current at its construction. Cancel, and
// closing the window in any way, puts back the crop box, the crop flag and
// the display profile's MPR-guide and selection switches as they were, and
// clears its markers; pictures written and phases added stay. A capture
// that wrote nothing is named to the user once the series has gone on to
// its end. Profiles (the Automatic settings) are ".prf" files of the data
// folder, named by a typed name only when it is one safe file name.

#include "captures/PerfilCortes.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CCorte2d;
class CVolumeCTR;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
struct RegistroPonto;

class frmCortes : public QMainWindow {
    Q_OBJECT
public:
    /// The tabs' pages.
    enum Aba { kAutomatico = 0, kPersonalizado = 1, kGif = 2, kTres = 3 };

    /// Over `pai`, bound to `estudo` (the study current now; may be null,
    /// and then the window does nothing).
    frmCortes(CVolumeCTR* estudo, QWidget* pai = nullptr);
    ~frmCortes() override;

    CVolumeCTR* estudo() const { return m_estudo; }
    const PerfilCortes& perfil() const { return m_perfil; }
    /// "%0/%1_%2.jpg" of the folder, prefix and NN of `numero`.
    static QString nomeArquivo(const QString& pasta, const QString& prefixo, int numero);
    /// The last two digits of "000<numero>".
    static QString numeroNN(int numero);
    /// The marker name of a cut at slice position `q`: floor(q + 0.5).
    static QString nomeMarcador(double q);

    /// Marks the cut at slice position `q` in the current cut-list entry of
    /// the slice-view set (none beyond its 500 positions).
    void adicionarMarcador(double q);
    /// Empties the current entry's markers.
    void limparMarcadores();

public slots:
    virtual void Atualizar();
    virtual void cancelar();
    virtual void gerar();
    virtual void adicionar();
    virtual void atualizarAdicionados();
    virtual void salvarPerfil();
    virtual void deletar();
    virtual void changePerfilIndex(QString send);
    void gerarGif();
    void atualizarGif();
    void gerar3d();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void montar();
    void aplicarPerfil();
    void carregarPerfis();
    /// The slice view of view index 0 coronal, 1 sagittal, 2 axial.
    CCorte2d* vista(int indice) const;
    /// The crop box's slab along view `indice` from p + de to p + ate
    /// (around the slice plane of that view), w and h across it by the
    /// per-view rule.
    void ajustarCaixa(int indice, double de, double ate, double w, double h);
    /// Crop mode on and the slice lock off, as an update starts.
    void prepararRecorte();
    /// Navigate tool, crop applied, 3D view rendered.
    void aplicarRecorte();
    /// Clips `v` to the crop box while crop mode is on.
    void recortarVista(CCorte2d* v);
    /// Captures pane `lado` into `caminho` at magnification 2; a file that
    /// was not written is noted for the end of the series.
    void capturar(const QString& caminho, int lado);
    void avisarNaoGravadas();
    void avisarSemFase();
    /// The 3D view's density and transparency for frame k of n.
    void rampa(int k, int n, int d0, int d1, int t0, int t1);
    /// Counts the files of `pasta` matching `filtro`.
    static int contar(const QString& pasta, const QString& filtro);
    QString pastaCaso() const;

    CVolumeCTR* m_estudo = nullptr;
    /// Goes null when the study is freed: the window then closes.
    QPointer<QObject> m_vivo;
    PerfilCortes m_perfil;
    double m_caixa[12] = {};
    bool m_recorte = false;
    bool m_guias = false;
    bool m_selecao = false;
    bool m_cancelado = false;
    /// The markers this window made (the entry's list holds pointers only).
    std::vector<std::unique_ptr<RegistroPonto>> m_marcadores;
    QStringList m_naoGravadas;

public:
    QTabWidget* tabOpcao = nullptr;
    QComboBox* cmbLado = nullptr;
    QSpinBox* spbQtdAcima = nullptr;
    QSpinBox* spbQtdAbaixo = nullptr;
    QDoubleSpinBox* spbEspaco = nullptr;
    QLabel* lblQtdCortes = nullptr;
    QComboBox* cmbPerfil = nullptr;
    QToolButton* btnSalvar = nullptr;
    QToolButton* btnDelete = nullptr;
    QLabel* label_7 = nullptr;
    QPushButton* btnAdicionar = nullptr;
    QSpinBox* spbQtdGif = nullptr;
    QComboBox* cmbLadoGif = nullptr;
    QDoubleSpinBox* spbEspacoGif = nullptr;
    QSpinBox* spbDensIni = nullptr;
    QSpinBox* spbDensFim = nullptr;
    QSpinBox* spbTransIni = nullptr;
    QSpinBox* spbTransFim = nullptr;
    QSpinBox* spbQtd3d = nullptr;
    QSpinBox* spbDensIni3d = nullptr;
    QSpinBox* spbDensFim3d = nullptr;
    QSpinBox* spbTransIni3d = nullptr;
    QSpinBox* spbTransFim3d = nullptr;
    QComboBox* cmbGiro = nullptr;
    QSpinBox* spbGiro = nullptr;
    QLineEdit* txtAltura = nullptr;
    QLineEdit* txtLargura = nullptr;
    QComboBox* cmbPrefixo = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;
    QCheckBox* chkGerarPan = nullptr;
    QPushButton* btnGerar = nullptr;
};
