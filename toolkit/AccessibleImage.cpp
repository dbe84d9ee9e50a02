// A picture is one blank widget to Qt. This interface names it, and where the window
// has marked the cells a press acts on, offers each cell as a child whose action is a
// press on the cell's centre, through the picture's own mouse-down event.
#include "Accessible.h"
#include "AccessibleInterfaces.h"
#include "Image.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

// Keyed by the picture's address and filled by SetAccessibleCells. An entry is removed when its
// picture is destroyed.
QHash<const QObject*, std::vector<TAccessibleCell>>& CellTable()
{
    static QHash<const QObject*, std::vector<TAccessibleCell>> All;
    return All;
}

const std::vector<TAccessibleCell>& CellsOf(const TImage& Image)
{
    // A picture with no entry gets this shared empty list, so callers can always take a reference.
    static const std::vector<TAccessibleCell> None;
    const auto It = CellTable().constFind(&Image);
    return It == CellTable().cend() ? None : *It;
}

// A cell has no QObject of its own. It therefore implements the interface directly, is registered
// with Qt by id, and takes its state from the picture.
class TAccessibleCellItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleCellItem(TImage& Image, TAccessibleCell Cell) : FImage(&Image), FCell(std::move(Cell)) {}

    // The QPointer becomes null when the picture is destroyed, and from then on the cell reports
    // itself invalid.
    bool isValid() const override { return !FImage.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FImage ? FImage->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FImage); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text T) const override { return T == QAccessible::Name ? FCell.Name : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // Area is in picture coordinates and is mapped to the screen. For example, Area
        // (10,20,16×16) in a picture at global (100,200) gives (110,220,16×16).
        return FImage ? QRect(FImage->mapToGlobal(FCell.Area.topLeft()), FCell.Area.size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State S;
        // With no picture left, the cell counts as both invisible and disabled.
        S.invisible = !FImage || !FImage->isVisible();
        S.disabled = !FImage || !FImage->isEnabled();
        return S;
    }
    void* interface_cast(QAccessible::InterfaceType T) override
    {
        return T == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& Name) override
    {
        // The click goes to the cell's centre, so the picture's mouse-down handler sees an
        // ordinary press inside the cell.
        if (Name == pressAction() && FImage && ActionAllowed(*FImage))
            PressAt(*FImage, FCell.Area.center());
    }

private:
    QPointer<TImage> FImage;
    TAccessibleCell FCell;
};

class TAccessibleImage : public QAccessibleWidget {
public:
    explicit TAccessibleImage(TImage& Image) : QAccessibleWidget(&Image, QAccessible::Graphic) {}
    ~TAccessibleImage() override
    {
        // An id of 0 marks a cell whose interface was never made, so there is nothing to delete
        // for it.
        for (QAccessible::Id Id : FCellIds)
            if (Id)
                QAccessible::deleteAccessibleInterface(Id);
    }

    TImage& Image() const { return *static_cast<TImage*>(widget()); }
    const std::vector<TAccessibleCell>& Cells() const { return CellsOf(Image()); }

    // Without cells the picture stays a plain graphic with no children. With cells it becomes a
    // list of items.
    QAccessible::Role role() const override { return Cells().empty() ? QAccessible::Graphic : QAccessible::List; }
    int childCount() const override { return int(Cells().size()); }
    QAccessibleInterface* child(int Index) const override
    {
        if (Index < 0 || Index >= childCount())
            return nullptr;
        // Made on first use and kept, so a client sees the same object each time.
        if (FCellIds.size() != Cells().size()) {
            for (QAccessible::Id Id : FCellIds)
                if (Id)
                    QAccessible::deleteAccessibleInterface(Id);
            // When SetAccessibleCells has changed the number of cells, every item made so far is
            // deleted and all ids are reset to 0. Each item is then made again on demand.
            FCellIds.assign(Cells().size(), 0);
        }
        QAccessible::Id& Id = FCellIds[size_t(Index)];
        if (!Id)
            Id = QAccessible::registerAccessibleInterface(
                new TAccessibleCellItem(Image(), Cells()[size_t(Index)]));
        return QAccessible::accessibleInterface(Id);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        // Only items already made can match. A cell that has never been requested through child()
        // is never found here.
        for (int I = 0; I < int(FCellIds.size()); ++I)
            if (FCellIds[size_t(I)] && QAccessible::accessibleInterface(FCellIds[size_t(I)]) == Child)
                return I;
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        // Qt gives screen coordinates, while cell areas are in picture coordinates. When cells
        // overlap, the first one that contains the point wins.
        const QPoint At = Image().mapFromGlobal(QPoint(X, Y));
        for (int I = 0; I < childCount(); ++I)
            if (Cells()[size_t(I)].Area.contains(At))
                return child(I);
        return nullptr;
    }

private:
    // This is mutable because the const child() creates items on first use. It parallels Cells(),
    // with 0 meaning not yet made.
    mutable std::vector<QAccessible::Id> FCellIds;
};

} // namespace

QAccessibleInterface* NewAccessibleImage(TImage& Image) { return new TAccessibleImage(Image); }

void SetAccessibleCells(TImage& Image, std::vector<TAccessibleCell> Cells)
{
    // The destroyed connection is made only for a picture's first call. Later calls just replace
    // its cells.
    if (!CellTable().contains(&Image))
        QObject::connect(&Image, &QObject::destroyed, [Key = static_cast<const QObject*>(&Image)] {
            CellTable().remove(Key);
        });
    CellTable().insert(&Image, std::move(Cells));
}
