#pragma once
// Application-wide filter that offers every event to the main window's
// push-to-talk handling; an event the window consumes goes no further.

#include <QObject>

class QUZ3dView;

class CPushToTalkLaudoPorVozFilter : public QObject {
    Q_OBJECT
public:
    explicit CPushToTalkLaudoPorVozFilter(QUZ3dView* janela);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    QUZ3dView* m_janela;
};
