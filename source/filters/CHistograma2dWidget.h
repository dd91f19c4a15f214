#pragma once
// The 2D histogram panel of the 2D filter dialog: the grey-value histogram of
// the study's current image with the display window (width and level, HU)
// of the slice views. It only reports edits (windowLevelEdited); its host
// applies them to the views and pushes the result back with setWindowLevel.
// The panel never touches a view.

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

/// The drawing surface: a copy of what the panel shows, the mouse and the
/// wheel. Edits go to the panel through `windowLevelCallback`.
class CHistograma2dCanvas : public QWidget {
public:
    explicit CHistograma2dCanvas(QWidget* parent = nullptr);

    double rangeMin = 0;
    double rangeMax = 100;
    double window = 100;
    double level = 50;
    std::vector<float> bins;
    bool logarithmic = true;
    int minWindow = 1;
    int maxWindow = 20000;
    int minLevel = -10000;
    int maxLevel = 10000;
    /// The handle's height as a fraction of the plot (0 at the bottom).
    double handleHeight = 0.5;
    /// 0 no drag; 1 jump, 2 handle, 3 value only, 4 height only, 5 ramp,
    /// 6 left edge, 7 right edge.
    int dragMode = 0;
    double dragWindow = 100;
    double dragLevel = 50;
    double dragHandleHeight = 0.5;
    std::function<void(int, int)> windowLevelCallback;

    /// The plot rectangle of the current size (empty when too small).
    QRectF plot() const;
    /// The x of a value, and the value of an x.
    double xDoValor(const QRectF& p, double valor) const;
    double valorDoX(const QRectF& p, double x) const;
    /// A value snapped to the centre of its bin (unchanged without bins).
    double centroDoBin(double valor) const;
    /// The handle's point for (window, level, height).
    QPointF alca(const QRectF& p, double w, double l, double h) const;
    /// The window band for (window, level, height), inside the plot.
    QRectF faixa(const QRectF& p, double w, double l, double h) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int modoNoPonto(const QRectF& p, const QPointF& pt) const;
    void passoArrasto(const QRectF& p, const QPointF& pt);
};

class CHistograma2dWidget : public QWidget {
    Q_OBJECT
public:
    explicit CHistograma2dWidget(QWidget* parent = nullptr);

    /// The first argument is ignored: the minimum window is always 1.
    void setLimits(int minWindowIgnored, int maxWindow, int minLevel, int maxLevel);
    void setHistogram(const std::vector<float>& bins, double minValue, double maxValue, bool logarithmic,
                      double binWidth);
    /// The window in force; the first call also defines what "Reset" returns to.
    void setWindowLevel(double window, double level);

    CHistograma2dCanvas* canvas = nullptr;
    QSpinBox* spnWlValue = nullptr;
    QSpinBox* spnWwValue = nullptr;
    QCheckBox* chkLog = nullptr;
    QPushButton* btnAuto = nullptr;
    QPushButton* btnReset = nullptr;

    double window = 100;
    double level = 50;
    int minWindow = 1;
    int maxWindow = 20000;
    int minLevel = -10000;
    int maxLevel = 10000;
    double rangeMin = 0;
    double rangeMax = 100;
    double binWidth = 1.0;
    std::vector<float> bins;
    bool logarithmic = true;
    bool hasReset = false;
    double resetWindow = 100;
    double resetLevel = 50;

signals:
    void windowLevelEdited(int windowValue, int levelValue);
    void windowLevelEditFinished(int windowValue, int levelValue);

public slots:
    void onSpinValueChanged(int);
    void onLogToggled(bool checked);
    void onAutoClicked();
    void onResetClicked();

private:
    void montarFormulario();
    void aplicarLimites();
    void aplicar(double w, double l, bool concluido);
    void atualizar();
};
