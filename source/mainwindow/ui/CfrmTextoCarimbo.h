#pragma once
// The options of the text tool (a text stamp on a slice view) and of the
// arrow tool (an arrow with an optional label): text, font size, arrow
// thickness, bold, italic, shadow, font family and colour. The main window
// fills it from the options it keeps, runs it and takes them back on OK.

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CfrmTextoCarimbo : public QDialog {
    Q_OBJECT
public:
    explicit CfrmTextoCarimbo(QWidget* parent = nullptr);

    /// Lays the dialog out for the arrow tool (`seta`) or the text tool.
    void configurarModo(bool seta);

    QString texto() const;
    void setTexto(const QString& t);
    int tamanhoFonte() const;
    void setTamanhoFonte(int v);
    int espessuraSeta() const;
    void setEspessuraSeta(int v);
    bool negrito() const;
    void setNegrito(bool v);
    bool italico() const;
    void setItalico(bool v);
    bool sombra() const;
    void setSombra(bool v);
    QColor cor() const { return m_cor; }
    void setCor(const QColor& c);
    QString fonte() const;
    /// Selects the family by name (trimmed, any case); "times" and
    /// "courier" anywhere in the name select those families; an unknown
    /// name selects the first entry.
    void setFonte(const QString& nome);
    /// The families offered, in order.
    static QStringList fontes();

public slots:
    void escolherCor();

private:
    void atualizarBotaoCor();

    QLabel* lblTexto;
    QLineEdit* txtTexto;
    QLabel* lblTamanho;
    QSpinBox* spnTamanhoFonte;
    QLabel* lblEspessuraSeta;
    QSpinBox* spnEspessuraSeta;
    QCheckBox* chkSombra;
    QCheckBox* chkNegrito;
    QCheckBox* chkItalico;
    QLabel* lblFonte;
    QComboBox* cmbFonte;
    QLabel* lblCor;
    QPushButton* btnCor;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
    QColor m_cor = Qt::white;
};
