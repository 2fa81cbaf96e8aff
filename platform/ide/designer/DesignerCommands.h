#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <QVariant>

#include <vector>

// The undo steps of the form designer. Every step names the components it touches by their
// names on the form (the form itself by an empty name) and finds them again when it runs, so
// that a step stays valid after an earlier step recreated those components.
namespace quenvaris::platform {

class Component;
class TIDEFormDesigner;

// Base of the designer's steps: reports a failure of a later undo or redo to the designer
// instead of letting it escape into the undo stack's caller.
class DesignerCommand : public QUndoCommand
{
public:
    DesignerCommand(TIDEFormDesigner *designer, const QString &text,
                    QUndoCommand *parent = nullptr);

    void redo() final;
    void undo() final;

protected:
    virtual void apply() = 0;
    virtual void revert() = 0;
    TIDEFormDesigner *designer() const { return m_designer; }
    // The first redo, which QUndoStack::push makes, finds the change made already.
    bool m_applied = true;

private:
    TIDEFormDesigner *m_designer;
};

// Sets one property (a path as PropertySheet takes it) of one or more components. Consecutive
// changes of the same property of the same components merge into one step, so typing into an
// inspector row gives one step. Build it with the designer's changeProperty(), which applies the
// change before the step is pushed and pushes nothing when the change fails.
// The component a step's stored reference names: by name on the designer's form, else the
// component of another form it points to while that still exists; none for an empty reference.
QObject *referencedObject(const TIDEFormDesigner *designer, const QVariant &stored);

class PropertyChangeCommand : public DesignerCommand
{
public:
    struct Entry
    {
        QString component; // name on the form; empty for the form itself
        // References as the referenced component's name (QString), or, for a component of another
        // form, as a guarded pointer to it (see referencedObject).
        QVariant oldValue;
        QVariant newValue;
        // A script form keeps its run-time settings in SaveProps: as they were before and after.
        bool keepsSaveProps = false;
        QStringList saveBefore;
        QStringList saveAfter;
    };

    PropertyChangeCommand(TIDEFormDesigner *designer, const QString &path,
                          std::vector<Entry> entries);

    static constexpr int Id = 0x51e1;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

    QString path() const { return m_path; }
    const std::vector<Entry> &entries() const { return m_entries; }

protected:
    void apply() override;
    void revert() override;

private:
    void set(bool newValues);

    QString m_path;
    std::vector<Entry> m_entries;
    bool m_isName;
};

// Moves or resizes components: controls by their bounds, windowless components by their design
// position. Used by move, resize, align, size and align to grid.
class GeometryCommand : public DesignerCommand
{
public:
    struct Entry
    {
        QString component;
        QRect oldBounds;
        QRect newBounds;
    };

    GeometryCommand(TIDEFormDesigner *designer, const QString &text, std::vector<Entry> entries);

protected:
    void apply() override;
    void revert() override;

private:
    std::vector<Entry> m_entries;
};

// Changes the stacking order of controls among their siblings.
class ZOrderCommand : public DesignerCommand
{
public:
    ZOrderCommand(TIDEFormDesigner *designer, const QString &text, const QStringList &components,
                  bool toFront);

protected:
    void apply() override;
    void revert() override;

private:
    QStringList m_components;
    std::vector<QString> m_nextSibling; // the sibling each stood under before; empty: on top
    bool m_toFront;
};

// Components that came in from text (the palette, paste): undoing frees them, redoing reads the
// same text again into the same parent.
class InsertCommand : public DesignerCommand
{
public:
    InsertCommand(TIDEFormDesigner *designer, const QString &text, const QString &parent,
                  const QString &componentText, const QStringList &components);

protected:
    void apply() override;
    void revert() override;

private:
    QString m_parent;
    QString m_componentText;
    QStringList m_components;
};

// Any change, kept as the whole form text before and after it: deleting (the deleted
// components' links and references elsewhere on the form go with them) and changes that
// component editors made directly. The texts are kept compressed: a large form's text is about
// half a megabyte, a tenth of that compressed.
class FormTextCommand : public DesignerCommand
{
public:
    FormTextCommand(TIDEFormDesigner *designer, const QString &text, const QString &before,
                    const QString &after, QStringList selectionBefore, QStringList selectionAfter);

protected:
    void apply() override;
    void revert() override;

private:
    QByteArray m_before;
    QByteArray m_after;
    QStringList m_selectionBefore;
    QStringList m_selectionAfter;
};

} // namespace quenvaris::platform
