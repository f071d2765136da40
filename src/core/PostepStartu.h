#pragma once

#include "core/PostepPracy.h"

#include <QElapsedTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

namespace core
{

// The window the start-up shows while it prepares the database before the main window exists
// (the upgrade of its structure, an index built over a large table, empty values filled over
// many rows): what it does and how far it is, so that a long start shows that it works. It appears at the
// first step reported and is drawn at once; the work reports its progress, and at each change
// of the figure (or after a moment without one) the window is drawn again. Input is held back
// meanwhile: nothing of the program may run inside the work. The window cannot be closed; it
// goes with this object.
class PostepStartu : public ArchiveProgress
{
public:
    PostepStartu();
    ~PostepStartu() override;
    PostepStartu(const PostepStartu &) = delete;
    PostepStartu &operator=(const PostepStartu &) = delete;

    void setVisible(bool visible) override;
    // The step's text; shows the window, with the bar at 0, and draws it.
    void setStatus(const QString &text) override;
    // The step's progress, 0 to 100.
    void setValue(int percent) override;
    bool widoczne() const;

private:
    // Made and shown, not yet drawn.
    void pokaz();
    void obsluz();

    std::unique_ptr<QWidget> m_okno;
    QLabel *m_tekst = nullptr;
    QProgressBar *m_pasek = nullptr;
    QElapsedTimer m_odObslugi;
};

} // namespace core
