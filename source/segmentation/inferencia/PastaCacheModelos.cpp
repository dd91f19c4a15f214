/*
 * Ties a folder on disk to one object's lifetime, deleting it in the destructor.
 */
#include "segmentation/inferencia/PastaCacheModelos.h"

#include <QDir>
#include <QString>

PastaCacheModelos::PastaCacheModelos(std::string pasta) : m_pasta(std::move(pasta)) {}

PastaCacheModelos::~PastaCacheModelos() {
    // An empty QDir path means the current directory, which must not be deleted.
    if (!m_pasta.empty()) QDir(QString::fromStdString(m_pasta)).removeRecursively();
}
