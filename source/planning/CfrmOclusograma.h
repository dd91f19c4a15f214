#pragma once
// The occlusogram window: a frameless window that the main window places in
// the occlusion pane's layout. What the window reaches of it: the six
// buttons, the offset and turn spin boxes of the upper and lower jaw, the
// repositioning choice and the four check boxes whose states the current and
// four-quadrant buttons copy into the study. The occlusion planning that
// draws with them is not here.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QToolButton>
#include <QWidget>

#include <cstring>

class CfrmOclusograma : public QWidget {
    Q_OBJECT
public:
    explicit CfrmOclusograma(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("frmOclusograma"));
        auto* grade = new QGridLayout(this);
        int linha = 0;
        for (const char* nome :
             {"btn4qjxInf", "btn4qjxSup", "btnAtualInf", "btnAtualSup", "btnReplicaInf", "btnReplicaSup"}) {
            auto* b = new QToolButton(this);
            b->setObjectName(QString::fromLatin1(nome));
            b->setText(QString::fromLatin1(nome + 3));
            // Every button is a toggle: the current and four-quadrant ones
            // show their arch (pressed at first); the replicate ones apply
            // the spin boxes to their jaw while pressed (released at first).
            b->setCheckable(true);
            b->setChecked(std::strncmp(nome, "btnReplica", 10) != 0);
            grade->addWidget(b, linha / 2, linha % 2);
            ++linha;
        }
        for (const char* nome : {"dsbSupX", "dsbSupY", "dsbGiroSup", "dsbInfX", "dsbInfY", "dsbGiroInf"}) {
            auto* d = new QDoubleSpinBox(this);
            d->setObjectName(QString::fromLatin1(nome));
            d->setRange(-100000, 100000);
            d->setDecimals(2);
            grade->addWidget(d, linha / 2, linha % 2);
            ++linha;
        }
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cmbReposicao"));
        combo->addItems({QStringLiteral("Reposicionamento Cirurgico"), QStringLiteral("Reposicionamento Terapeutico"),
                         QStringLiteral("Ambos")});
        grade->addWidget(combo, linha / 2 + 1, 0, 1, 2);
        linha += 4;
        int k = 0;
        for (const char* nome : {"chkAtualSup", "chkAtualInf", "chk4qjxSup", "chk4qjxInf"}) {
            m_chaves[k] = new QCheckBox(QString::fromLatin1(nome + 3), this);
            m_chaves[k]->setObjectName(QString::fromLatin1(nome));
            grade->addWidget(m_chaves[k], linha / 2, linha % 2);
            ++linha;
            ++k;
        }
    }
    /// The four check boxes in the order of the study's occlusogram
    /// switches (current upper, current lower, four-quadrant upper and lower).
    QCheckBox* chave(int i) const { return i >= 0 && i < 4 ? m_chaves[i] : nullptr; }

private:
    QCheckBox* m_chaves[4] = {};
};
