#pragma once
// Six spring-back sliders that turn (coronal, sagittal, axial) and shift
// (X, Y, Z) the selected scene element in small steps. The widget knows no
// scene: it reports increments (degrees, millimetres) through its signals;
// the elements panel applies them and resets the widget when its current
// row changes. One slider step is a tenth.

#include <QWidget>

#include <array>

class QLabel;
class QSlider;

class CAtorRotacaoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CAtorRotacaoWidget(QWidget* parent = nullptr);

    /// Every slider back to 0 without a signal.
    void reiniciar();

signals:
    void signalDeltaCoronal(double deltaGraus);
    void signalDeltaSagital(double deltaGraus);
    void signalDeltaAxial(double deltaGraus);
    void signalDeltaMovX(double delta);
    void signalDeltaMovY(double delta);
    void signalDeltaMovZ(double delta);

public slots:
    void onSldCoronalChanged(int valor);
    void onSldSagitalChanged(int valor);
    void onSldAxialChanged(int valor);
    void onSldMovXChanged(int valor);
    void onSldMovYChanged(int valor);
    void onSldMovZChanged(int valor);
    void onSliderReleased();

private:
    static constexpr int kSliders = 6;
    std::array<QSlider*, kSliders> m_sliders{};
    std::array<QLabel*, kSliders> m_valores{};
    std::array<int, kSliders> m_ultimos{};
    void mudou(int k, int valor);
    void mostrarValor(int k, int valor);
};
