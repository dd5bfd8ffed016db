// The song windows inside the main window: creating, finding, activating and arranging them.
#include "gui/main/MainWindow.h"

#include "gui/common/Icons.h"
#include "gui/song/SongWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

SongWindow* MainWindow::CreateSongWindow(int number)
{
    auto* song = new SongWindow(program_, this);
    song->SetWindowNumber(number);
    QMdiSubWindow* sub = area_->addSubWindow(song);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(Icons::Icon(QStringLiteral("new")));
    sub->resize(FileCommands::NewWindowSize(area_->size()));
    KeepInsideFrame(sub);
    connect(song, &SongWindow::UndoEnabledChanged, this, [this, song](bool enabled) {
        if (ActiveForm() == song || !ActiveForm())
            Button(QStringLiteral("bUndo"))->setEnabled(enabled);
    });
    return song;
}

SongWindow* MainWindow::NewSongWindow()
{
    // The song the program started with, still untouched, is the new song: New does not
    // leave an empty "Untitled:1" behind it.
    if (SongWindow* first = startUpSong_) {
        startUpSong_ = nullptr;
        if (SongWindows() == QList<SongWindow*>{first} && !first->Document().HasFile() &&
            !first->Document().Modified() && !first->History().CanUndo()) {
            area_->setActiveSubWindow(SubWindowOf(first));
            first->FocusFirstLine();
            return first;
        }
    }
    const int number = slots_.FindFreeWindowSlot();
    SongWindow* song = CreateSongWindow(number);
    song->LoadHandler();
    QMdiSubWindow* sub = SubWindowOf(song);
    sub->show();
    area_->setActiveSubWindow(sub);
    song->ResizePage();
    ButtonsShow();
    return song;
}

void MainWindow::KeepInsideFrame(QMdiSubWindow* sub)
{
    // Qt placed the window for its first size, beside the others; at its real size it may
    // no longer fit there, and then it goes down the cascade instead.
    const QRect inside = area_->viewport()->rect();
    if (inside.contains(sub->geometry()))
        return;
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const int k = int(area_->subWindowList().size()) - 1;
    QPoint at(k * step, k * step);
    if (!inside.contains(QRect(at, sub->size())))
        at = QPoint(0, 0);
    sub->move(at);
}

QList<SongWindow*> MainWindow::SongWindows() const
{
    QList<SongWindow*> songs;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (auto* song = qobject_cast<SongWindow*>(sub->widget()))
            songs << song;
    return songs;
}

QMdiSubWindow* MainWindow::SubWindowOf(const SongWindow* song) const
{
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() == song)
            return sub;
    return nullptr;
}

SongWindow* MainWindow::ActiveForm() const
{
    QMdiSubWindow* sub = area_->currentSubWindow();
    if (!sub)
        sub = area_->activeSubWindow();
    return sub ? qobject_cast<SongWindow*>(sub->widget()) : nullptr;
}

void MainWindow::SongActivated(QMdiSubWindow* window)
{
    auto* song = window ? qobject_cast<SongWindow*>(window->widget()) : nullptr;
    if (!song) {
        // The frame losing the focus is no reason to change the menus.
        if (SongWindows().isEmpty()) {
            ShowMenusOf(nullptr);
            EnableSongCommands(false);
        }
        return;
    }
    ShowMenusOf(song);
    EnableSongCommands(true);
    Button(QStringLiteral("bUndo"))->setEnabled(song->UndoEnabled());
    song->Activated();
}

void MainWindow::SongWindowClosed(SongWindow* song)
{
    slots_.FreeSlot(song->WindowNumber());
    if (shownMenusOf_ == song) {
        shownMenusOf_ = nullptr;
        menuBar()->clear();
    }
    // The window is still in the list until it is deleted.
    QList<SongWindow*> others = SongWindows();
    others.removeAll(song);
    if (others.isEmpty()) {
        ShowMenusOf(nullptr);
        EnableSongCommands(false);
        ButtonsHide();
        RefreshRecentFileMenus();
    } else {
        ShowMenusOf(ActiveForm() != song && ActiveForm() ? ActiveForm() : others.constLast());
    }
}

void MainWindow::Arranged(const std::function<void()>& arrange)
{
    // Moving the windows about makes Qt pass the focus on; it stays where the user left it.
    SongWindow* active = ActiveForm();
    const SongWindow::FocusMemo memo = active ? active->SaveFocus() : SongWindow::FocusMemo();
    arrange();
    if (active)
        active->RestoreFocus(memo);
}

void MainWindow::Cascade()
{
    Arranged([this] { CascadeWindows(); });
}

void MainWindow::CascadeWindows()
{
    // Qt's own cascade sizes the windows by their size hint, a few words wide: here each
    // keeps the size a new window opens with. The active window ends on top of the pile.
    QMdiSubWindow* active = area_->activeSubWindow();
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (!sub->isMinimized() && !sub->isHidden() && sub != active)
            shown << sub;
    if (active && !active->isMinimized() && !active->isHidden())
        shown << active;
    if (shown.isEmpty())
        return;
    const int step = shown.constFirst()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.constFirst());
    const QList<QRect> places = FileCommands::CascadeRects(area_->viewport()->size(), int(shown.size()), step);
    for (int i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(places[i]);
        shown[i]->raise();
    }
    if (active)
        area_->setActiveSubWindow(active);
}

void MainWindow::Tile()
{
    Arranged([this] { TileHorizontally(); });
}

void MainWindow::TileHorizontally()
{
    // The windows stacked one above the other, each across the frame.
    const QList<QMdiSubWindow*> windows = area_->subWindowList();
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : windows)
        if (!sub->isMinimized() && !sub->isHidden())
            shown << sub;
    if (shown.isEmpty())
        return;
    const int h = area_->viewport()->height() / int(shown.size());
    int y = 0;
    for (QMdiSubWindow* sub : shown) {
        sub->showNormal();
        sub->setGeometry(0, y, area_->viewport()->width(), h);
        y += h;
    }
}

void MainWindow::ArrangeIcons()
{
    Arranged([this] {
        // The minimized windows line up along the bottom of the frame.
        int x = 0;
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (!sub->isMinimized())
                continue;
            const QSize size = sub->size();
            sub->move(x, area_->viewport()->height() - size.height());
            x += size.width();
        }
    });
}

void MainWindow::FillWindowMenu(QMenu* menu)
{
    const char* const listed = "windowListEntry"; // the entries this fills, taken out first
    for (QAction* old : menu->actions())
        if (old->property(listed).toBool()) {
            menu->removeAction(old);
            old->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    auto* separator = menu->addSeparator();
    separator->setProperty(listed, true);
    QMdiSubWindow* active = area_->activeSubWindow();
    int k = 0;
    for (QMdiSubWindow* sub : windows) {
        auto* song = qobject_cast<SongWindow*>(sub->widget());
        if (!song)
            continue;
        ++k;
        // The first nine are reached by their digit, as in other programs of many windows.
        QString caption = song->Caption();
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        const QString text =
            k <= 9 ? QStringLiteral("&%1 %2").arg(k).arg(caption) : QStringLiteral("%1 %2").arg(k).arg(caption);
        QAction* entry = menu->addAction(text);
        entry->setProperty(listed, true);
        entry->setCheckable(true);
        entry->setChecked(sub == active);
        const QPointer<QMdiSubWindow> target = sub;
        connect(entry, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            area_->setActiveSubWindow(target);
        });
    }
}
