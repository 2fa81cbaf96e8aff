/*
 * Declares small test components for the inspector tests. Gadget publishes one property of each
 * kind the inspector edits: plain values, an enumeration, a flag set, a colour-typed integer, a
 * string list, an owned font and a reference to another Gadget. Widgetish shares only Caption and
 * Active with Gadget, and Holder publishes a collection of Entry items.
 */
#pragma once

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/widgets/Font.h"

#include <QStringList>

// Small components with one published property of each kind the inspector edits.
namespace inspectortest {

class Gadget : public quenvaris::platform::TComponent
{
    Q_OBJECT
public:
    // Q_ENUM and Q_FLAG register the names of the shape and option values with the meta-object
    // system, where the inspector can list them.
    enum TShape { shRound, shSquare, shTriangle };
    Q_ENUM(TShape)
    enum TOption { opBlink = 1, opBeep = 2, opGlow = 4 };
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

private:
    // MEMBER properties read and write the fields directly, which is why those fields are public.
    // Color stays a plain int, typed as TColor only by the class info beside it.
    Q_PROPERTY(bool Active MEMBER m_active)
    Q_PROPERTY(int Count MEMBER m_count)
    Q_PROPERTY(double Ratio MEMBER m_ratio)
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(TShape Shape MEMBER m_shape)
    Q_PROPERTY(TOptions Options READ Options WRITE setOptions)
    Q_PROPERTY(int Color MEMBER m_color)
    Q_CLASSINFO("Type.Color", "TColor")
    Q_PROPERTY(QStringList Lines MEMBER m_lines)
    Q_PROPERTY(quenvaris::platform::TFont *Font READ Font)
    Q_PROPERTY(inspectortest::Gadget *Partner READ Partner WRITE setPartner)

public:
    // Q_INVOKABLE constructors let components be made through their meta-object; the font is made
    // a child of its gadget.
    Q_INVOKABLE Gadget() { m_font.setParent(this); }
    quenvaris::platform::TFont *Font() { return &m_font; }
    TOptions Options() const { return m_options; }
    void setOptions(TOptions value) { m_options = value; }
    Gadget *Partner() const { return m_partner; }
    // Stores the pointer without taking ownership; the partner stays null until set.
    void setPartner(Gadget *value) { m_partner = value; }

    bool m_active = false;
    int m_count = 0;
    double m_ratio = 0.5;
    QString m_caption;
    TShape m_shape = shRound;
    TOptions m_options;
    int m_color = 0;
    QStringList m_lines;
    Gadget *m_partner = nullptr;

private:
    quenvaris::platform::TFont m_font;
};

// Shares some properties with Gadget, lacks others, and is no Gadget for references.
class Widgetish : public quenvaris::platform::TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(bool Active MEMBER m_active)
    Q_PROPERTY(QString Note MEMBER m_note)

public:
    Q_INVOKABLE Widgetish() = default;
    QString m_caption;
    bool m_active = false;
    QString m_note;
};

class Entry : public quenvaris::platform::TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER m_title)
public:
    Q_INVOKABLE Entry() = default;
    QString m_title;
};

class Holder : public quenvaris::platform::TComponent
{
    Q_OBJECT
    Q_PROPERTY(quenvaris::platform::TCollection *Entries READ Entries)
public:
    // The collection is given Entry's meta-object, so the items it makes are Entries, with the
    // holder as their owner.
    Q_INVOKABLE Holder()
        : m_entries(&Entry::staticMetaObject, this)
    {}
    quenvaris::platform::TCollection *Entries() { return &m_entries; }

private:
    quenvaris::platform::TCollection m_entries;
};

} // namespace inspectortest
