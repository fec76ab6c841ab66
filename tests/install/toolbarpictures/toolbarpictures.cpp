// A Qt plugin that the installation test loads into the program under test
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=quondeltoolbarpictures): once the main window
// shows its toolbar, it writes the picture of each toolbar button, and the window's own, as
// PNG files of 32 by 32 pixels into the directory QUONDEL_TOOLBAR_PICTURES (named after the
// button's object name, and window.png), then the file "done". The pictures are rendered
// from the program's own icons, so that the installed program and the build tree's can be
// compared without a screen grab.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGenericPlugin>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int kLookMilliseconds = 100;

class CToolbarPictures : public QObject {
public:
    explicit CToolbarPictures(QString directory) : m_directory(std::move(directory))
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            if (WriteOnce())
                timer->stop();
        });
        timer->start(kLookMilliseconds);
    }

private:
    static bool Save(const QIcon &icon, const QString &path)
    {
        return icon.pixmap(QSize(32, 32), 1.0, QIcon::Normal, QIcon::Off).toImage().save(path, "PNG");
    }

    // True once the pictures are written (or can never be).
    bool WriteOnce()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<QMainWindow *>(widget);
            QToolBar *bar = window ? window->findChild<QToolBar *>() : nullptr;
            if (!bar || !window->isVisible())
                continue;
            QDir().mkpath(m_directory);
            bool written = Save(window->windowIcon(), m_directory + "/window.png");
            for (QAction *action : bar->actions())
                if (!action->isSeparator())
                    written = Save(action->icon(), m_directory + "/" + action->objectName() + ".png") && written;
            QFile done(m_directory + "/done");
            if (written && done.open(QIODevice::WriteOnly))
                done.close();
            return true;
        }
        return false;
    }

    QString m_directory;
};

} // namespace

class CToolbarPicturesPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "toolbarpictures.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        const QString directory = qEnvironmentVariable("QUONDEL_TOOLBAR_PICTURES");
        return directory.isEmpty() ? nullptr : new CToolbarPictures(directory);
    }
};

#include "toolbarpictures.moc"
