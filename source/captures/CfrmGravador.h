#pragma once
// The window that turns the open study into files for distribution: its
// volume at a chosen compaction (".dquz" and a ".def" side file), the case
// archive, a copy of the case into a CD folder, the current image as a
// DICOM series, and the publish set in the clinic's image folder with an
// optional ZIP of the DICOM series (captures/PublicacaoCaso.h).
//
// Each publish command makes a new one, parented to the main window;
// closing only hides it. Every command works on the study open when it
// runs (the window's own, given by `estudo`). Its settings are in the main
// settings file, group "CD". Every file goes through a temporary name, so a
// failed write leaves what it would replace; every failure is told.

#include <QMainWindow>

#include <functional>

class CVolumeCTR;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

class CfrmGravador : public QMainWindow {
    Q_OBJECT
public:
    /// The study open at the time of a command (null: none).
    using FonteEstudo = std::function<CVolumeCTR*()>;

    explicit CfrmGravador(QWidget* pai = nullptr, FonteEstudo estudo = {});

    /// The CD folder used when the settings name none: "CD" in the base
    /// folder.
    static QString pastaCdPadrao();

public slots:
    virtual void salvar();
    virtual void gerar();
    virtual void criar();
    virtual void exportarParaDicom();
    virtual void publicar();
    virtual void cancelar();
    virtual void atualizar();
    virtual void atualizar(const QString& subpasta);
    virtual void sldParametros(int valor);

private:
    /// Writes the volume files; `deBotao` as started from its buttons (the
    /// final message and the archive). False when nothing was written (the
    /// question answered No, a failure).
    bool gerarVolumes(bool deBotao);
    /// Writes `imagem`'s side file beside `volume`.
    bool gravarDef(const QString& volume, int compactacao, QString* erro);
    /// The settings key of the compaction level of the study's scanner.
    QString chaveCompactacao() const;
    CVolumeCTR* estudo() const;
    void iniciarEzip(bool comMensagem);

    FonteEstudo m_estudo;
    QTabWidget* m_abas = nullptr;
    QSlider* m_sldCompactacao = nullptr;
    QLabel* m_lblValor = nullptr;
    QCheckBox* m_chkOriginal = nullptr;
    QCheckBox* m_chkCortar = nullptr;
    QCheckBox* m_chkAmbos = nullptr;
    QCheckBox* m_chkSomenteCompactado = nullptr;
    QCheckBox* m_chkGeraEZIP = nullptr;
    QCheckBox* m_chkSomenteEzip = nullptr;
    QLineEdit* m_txtPasta = nullptr;
    QCheckBox* m_chkSepararDentista = nullptr;
    QCheckBox* m_chkSeparaPaciente = nullptr;
    QLabel* m_lblLocal = nullptr;
    QCheckBox* m_chkPastaDicom = nullptr;
    QCheckBox* m_chkPrepararCD = nullptr;
    QCheckBox* m_chkCopiarDICOMINFO = nullptr;
    QCheckBox* m_chkPublicar = nullptr;
    QCheckBox* m_chkZipDicom = nullptr;
    QComboBox* m_cmbComplemento = nullptr;
    QLabel* m_lblCodigo = nullptr;
    QCheckBox* m_chkDFXImagens = nullptr;
    QLabel* m_lblNecessario = nullptr;
};
