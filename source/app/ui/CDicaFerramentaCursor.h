#pragma once
// The small dark label that follows the mouse pointer while a findings or
// description tool is active, naming the tool and the region it applies to.
//
// It shows only while the pointer is over one of the registered image areas
// (registrarAreaDicaFerramenta) and the program's window is the active one.
// One instance at most, made on the first request to show a non-empty text
// and kept until the application object goes, with its tip window: a later
// application (a test program makes one after another) gets its own. All of
// it runs on the GUI thread.
//
// Coordinates: global screen pixels throughout.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

class CDicaFerramentaCursor : public QObject {
    Q_OBJECT
public:
    explicit CDicaFerramentaCursor(QObject* parent = nullptr);
    ~CDicaFerramentaCursor() override;

    /// The instance, or null while none was needed.
    static CDicaFerramentaCursor* instancia();

    /// Applies a composed text: an equal text changes nothing; a non-empty
    /// one is shown and followed; an empty one stops and hides.
    void aplicarTexto(const QString& texto);

    QWidget* janela() const;
    QLabel* rotulo() const { return m_rotulo; }
    QTimer* temporizador() const { return m_timer; }
    QString texto() const { return m_texto; }

    /// Where the tip of size `tamanho` goes for the pointer at `cursor`
    /// within the available screen area `area`: below right, flipped left or
    /// up where it would leave the area, then clamped into it.
    static QPoint posicaoDica(const QPoint& cursor, const QSize& tamanho, const QRect& area);

public slots:
    /// One step of following the pointer (every 30 ms while following).
    void acompanharCursor();
    /// Clears the text, stops the timer and hides the tip.
    void encerrar();

private:
    // A window has no QObject owner: the instance deletes it, unless
    // something closed every window first.
    QPointer<QWidget> m_janela;
    QLabel* m_rotulo;
    QTimer* m_timer;
    QString m_texto;
};

/// The tool name, a space and the digits of the region (the whole trimmed
/// region when it has none); the tool name alone for an empty region; empty
/// for an empty tool name.
QString textoDicaFerramentaCursor(const QString& ferramenta, const QString& regiao);
/// Shows (and follows) the tip for the tool and region; an empty tool name hides it.
void mostrarDicaFerramentaCursor(const QString& ferramenta, const QString& regiao);
/// Hides the tip and stops its timer; never creates the instance.
void esconderDicaFerramentaCursor();
/// Adds `area` once to the widgets over which the tip may show; null ignored.
void registrarAreaDicaFerramenta(QWidget* area);
/// Removes every entry of `area`.
void removerAreaDicaFerramenta(QWidget* area);
