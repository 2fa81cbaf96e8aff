#include "FormDesigner.h"

#include "platform/ide/designer/ComponentEditor.h"
#include "DesignerCommands.h"
#include "PasteText.h"
#include "PropertySheet.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/streaming/ComponentReader.h"
#include "platform/streaming/ComponentText.h"
#include "platform/streaming/ComponentWriter.h"
#include "platform/streaming/FormWriter.h"
#include "platform/streaming/StreamError.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

#include <algorithm>

namespace quenvaris::platform {

TIDEFormDesigner::TIDEFormDesigner(Component *form,
                                   std::shared_ptr<const DesignerSettings> settings,
                                   QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_settings(settings ? std::move(settings) : std::make_shared<DesignerSettings>())
    , m_undoStack(new QUndoStack(this))
{
    m_selection.append(form->object());
}

TIDEFormDesigner::~TIDEFormDesigner() = default;

QWidget *TIDEFormDesigner::formWidget() const
{
    return qobject_cast<QWidget *>(m_form->object());
}

Component *TIDEFormDesigner::componentByName(const QString &name) const
{
    if (name.isEmpty())
        return m_form;
    if (Component *owned = m_form->findComponent(name))
        return owned;
    // A rename of the form itself names it by its old and new names.
    return m_form->name().compare(name, Qt::CaseInsensitive) == 0 ? m_form : nullptr;
}

QString TIDEFormDesigner::nameOf(const Component *component) const
{
    return component == m_form ? QString() : component->name();
}

bool TIDEFormDesigner::isEditable(Component *component) const
{
    const bool kitAnswer = component && component->owner() == m_form
                           && !component->isSubComponent();
    return OnComponentEditable ? OnComponentEditable(component, kitAnswer) : kitAnswer;
}

bool TIDEFormDesigner::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

void TIDEFormDesigner::reportError(const QString &message)
{
    m_lastError = message;
    emit errorOccurred(message);
}

bool TIDEFormDesigner::acceptsControls(Component *component) const
{
    if (!component || component == m_form)
        return component != nullptr;
    auto *widget = qobject_cast<QWidget *>(component->object());
    if (!widget)
        return false;
    if (AcceptsControls)
        return AcceptsControls(component);
    for (QObject *child : widget->children()) {
        if (child->isWidgetType() && Component::fromObject(child))
            return true;
    }
    return false;
}

void TIDEFormDesigner::openEditor(Component *component)
{
    if (!component)
        return;
    select(component);
    try {
        TIDEComponentEditor *registered = HasEditor ? nullptr : GetComponentEditor(component);
        const bool hasEditor = HasEditor ? HasEditor(component)
                                         : registered && registered->HasEditor();
        if (hasEditor) {
            markBaseline();
            if (EditComponent)
                EditComponent(component);
            else if (registered)
                registered->Edit();
        } else if (DefaultEvent) {
            DefaultEvent(component);
        }
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

// --- Selection -------------------------------------------------------------------------------

void TIDEFormDesigner::dropGoneFromSelection()
{
    m_selection.removeIf([](const QPointer<QObject> &object) { return object.isNull(); });
    if (m_selection.isEmpty())
        m_selection.append(m_form->object());
}

QList<Component *> TIDEFormDesigner::selection() const
{
    QList<Component *> result;
    for (const QPointer<QObject> &object : m_selection) {
        if (Component *component = Component::fromObject(object.data()))
            result.append(component);
    }
    if (result.isEmpty())
        result.append(m_form);
    return result;
}

bool TIDEFormDesigner::isSelected(const Component *component) const
{
    return component && m_selection.contains(const_cast<Component *>(component)->object());
}

Component *TIDEFormDesigner::singleSelected() const
{
    const QList<Component *> selected = selection();
    return selected.size() == 1 ? selected.front() : nullptr;
}

void TIDEFormDesigner::select(Component *component, bool toggle)
{
    if (!component || (component != m_form && !isEditable(component)))
        return;
    dropGoneFromSelection();
    QObject *object = component->object();
    if (!toggle) {
        if (m_selection.size() == 1 && m_selection.front() == object)
            return;
        m_selection = {object};
    } else if (component == m_form) {
        return;
    } else {
        m_selection.removeAll(m_form->object());
        if (m_selection.contains(object))
            m_selection.removeAll(object);
        else
            m_selection.append(object);
        dropGoneFromSelection();
    }
    emit selectionChanged();
}

void TIDEFormDesigner::setSelection(const QList<Component *> &components)
{
    m_selection.clear();
    for (Component *component : components) {
        if (component && (component == m_form || isEditable(component))
            && !m_selection.contains(component->object()))
            m_selection.append(component->object());
    }
    if (m_selection.size() > 1)
        m_selection.removeAll(m_form->object());
    dropGoneFromSelection();
    emit selectionChanged();
}

void TIDEFormDesigner::selectNames(const QStringList &names)
{
    QList<Component *> components;
    for (const QString &name : names) {
        if (Component *component = componentByName(name))
            components.append(component);
    }
    setSelection(components);
}

QStringList TIDEFormDesigner::selectedNames() const
{
    QStringList names;
    for (Component *component : selection())
        names.append(nameOf(component));
    return names;
}

void TIDEFormDesigner::selectAll()
{
    QList<Component *> all;
    for (Component *component : m_form->components()) {
        if (isEditable(component))
            all.append(component);
    }
    setSelection(all);
}

void TIDEFormDesigner::clearSelection()
{
    setSelection({});
}

QList<Component *> TIDEFormDesigner::topLevelSelection() const
{
    QList<Component *> selected = selection();
    selected.removeAll(m_form);
    QList<Component *> result;
    for (Component *component : selected) {
        bool inside = false;
        auto *widget = qobject_cast<QWidget *>(component->object());
        for (QWidget *up = widget ? widget->parentWidget() : nullptr; up && !inside;
             up = up->parentWidget())
            inside = isSelected(Component::fromObject(up)) && up != m_form->object();
        if (!inside)
            result.append(component);
    }
    return result;
}

// --- Geometry --------------------------------------------------------------------------------

QPoint TIDEFormDesigner::snapped(QPoint point) const
{
    if (!options().snapToGrid)
        return point;
    return snappedToGrid(point);
}

QPoint TIDEFormDesigner::snappedToGrid(QPoint point) const
{
    const int g = options().gridSize;
    if (g <= 1)
        return point;
    auto snap = [g](int v) { return int(std::lround(double(v) / g)) * g; };
    return {snap(point.x()), snap(point.y())};
}

QRect TIDEFormDesigner::bounds(Component *component)
{
    if (auto *widget = qobject_cast<QWidget *>(component->object()))
        return widget->geometry();
    return {component->designPosition(), QSize(IconSize, IconSize)};
}

QRect TIDEFormDesigner::boundsOnForm(Component *component) const
{
    auto *widget = qobject_cast<QWidget *>(component->object());
    if (!widget)
        return bounds(component);
    if (widget == formWidget())
        return {QPoint(0, 0), widget->size()};
    return {widget->mapTo(formWidget(), QPoint(0, 0)), widget->size()};
}

void TIDEFormDesigner::applyBounds(Component *component, QRect r)
{
    QObject *object = component->object();
    if (!object->isWidgetType()) {
        component->setDesignPosition(r.topLeft());
        return;
    }
    if (component == m_form) {
        object->setProperty("ClientWidth", r.width());
        object->setProperty("ClientHeight", r.height());
        return;
    }
    object->setProperty("Left", r.left());
    object->setProperty("Top", r.top());
    object->setProperty("Width", r.width());
    object->setProperty("Height", r.height());
    settle(component);
}

void TIDEFormDesigner::settle(Component *component)
{
    if (component && component != m_form && component->object()->isWidgetType())
        component->loaded();
}

bool TIDEFormDesigner::setBounds(const QList<Component *> &components, const QList<QRect> &rects,
                                 const QString &stepName)
{
    std::vector<GeometryCommand::Entry> entries;
    for (qsizetype i = 0; i < components.size() && i < rects.size(); ++i) {
        Component *component = components[i];
        QRect wanted = rects[i];
        if (component->isWindowless())
            wanted.setSize(QSize(IconSize, IconSize));
        const QRect old = bounds(component);
        if (old != wanted)
            entries.push_back({nameOf(component), old, wanted});
    }
    if (entries.empty())
        return true;
    for (const GeometryCommand::Entry &entry : entries)
        applyBounds(componentByName(entry.component), entry.newBounds);
    m_undoStack->push(new GeometryCommand(this, stepName, std::move(entries)));
    emit formChanged();
    return true;
}

bool TIDEFormDesigner::moveSelection(QPoint delta)
{
    if (lockControls())
        return fail(QStringLiteral("The controls are locked"));
    QList<Component *> targets = topLevelSelection();
    QList<QRect> rects;
    for (Component *component : targets)
        rects.append(bounds(component).translated(delta));
    return setBounds(targets, rects, QStringLiteral("Move"));
}

bool TIDEFormDesigner::resizeSelection(QSize delta)
{
    if (lockControls())
        return fail(QStringLiteral("The controls are locked"));
    QList<Component *> targets;
    QList<QRect> rects;
    for (Component *component : topLevelSelection()) {
        if (component->isWindowless())
            continue;
        QRect r = bounds(component);
        r.setSize(QSize(std::max(1, r.width() + delta.width()),
                        std::max(1, r.height() + delta.height())));
        targets.append(component);
        rects.append(r);
    }
    return setBounds(targets, rects, QStringLiteral("Resize"));
}

bool TIDEFormDesigner::align(HorizontalAlign horizontal, VerticalAlign vertical)
{
    const QList<Component *> targets = topLevelSelection();
    if (targets.isEmpty())
        return true;
    QList<QRect> rects;
    for (Component *component : targets)
        rects.append(bounds(component));
    const QRect reference = rects.front();

    auto parentSize = [this](Component *component) {
        auto *widget = qobject_cast<QWidget *>(component->object());
        QWidget *parent = widget ? widget->parentWidget() : formWidget();
        return parent ? parent->size() : QSize();
    };
    // Spreads the components so that the gaps between them are equal, outermost ones staying.
    auto spread = [&](auto start, auto length, auto place) {
        if (rects.size() < 3)
            return;
        std::vector<qsizetype> order(size_t(rects.size()));
        for (qsizetype i = 0; i < rects.size(); ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return start(rects[a]) < start(rects[b]);
        });
        const QRect &first = rects[order.front()];
        const QRect &last = rects[order.back()];
        int total = 0;
        for (const QRect &r : rects)
            total += length(r);
        const double gap = double(start(last) + length(last) - start(first) - total)
                           / double(rects.size() - 1);
        double at = start(first);
        for (qsizetype index : order) {
            place(rects[index], int(std::lround(at)));
            at += length(rects[index]) + gap;
        }
    };

    for (qsizetype i = 0; i < rects.size(); ++i) {
        QRect &r = rects[i];
        switch (horizontal) {
        case HorizontalAlign::Lefts: r.moveLeft(reference.left()); break;
        case HorizontalAlign::Centers: r.moveLeft(reference.center().x() - r.width() / 2); break;
        case HorizontalAlign::Rights: r.moveRight(reference.right()); break;
        case HorizontalAlign::CenterInWindow:
            r.moveLeft((parentSize(targets[i]).width() - r.width()) / 2);
            break;
        default: break;
        }
        switch (vertical) {
        case VerticalAlign::Tops: r.moveTop(reference.top()); break;
        case VerticalAlign::Centers: r.moveTop(reference.center().y() - r.height() / 2); break;
        case VerticalAlign::Bottoms: r.moveBottom(reference.bottom()); break;
        case VerticalAlign::CenterInWindow:
            r.moveTop((parentSize(targets[i]).height() - r.height()) / 2);
            break;
        default: break;
        }
    }
    if (horizontal == HorizontalAlign::SpaceEqually)
        spread([](const QRect &r) { return r.left(); }, [](const QRect &r) { return r.width(); },
               [](QRect &r, int at) { r.moveLeft(at); });
    if (vertical == VerticalAlign::SpaceEqually)
        spread([](const QRect &r) { return r.top(); }, [](const QRect &r) { return r.height(); },
               [](QRect &r, int at) { r.moveTop(at); });
    return setBounds(targets, rects, QStringLiteral("Align"));
}

bool TIDEFormDesigner::size(SizeRule width, SizeRule height, int fixedWidth, int fixedHeight)
{
    QList<Component *> targets;
    QList<QRect> rects;
    for (Component *component : topLevelSelection()) {
        if (!component->isWindowless()) {
            targets.append(component);
            rects.append(bounds(component));
        }
    }
    if (targets.isEmpty())
        return true;
    auto pick = [&](SizeRule rule, int fixed, auto measure) {
        if (fixed > 0)
            return fixed;
        int value = measure(rects.front());
        for (const QRect &r : rects)
            value = rule == SizeRule::GrowToLargest ? std::max(value, measure(r))
                                                    : std::min(value, measure(r));
        return value;
    };
    const int w = pick(width, fixedWidth, [](const QRect &r) { return r.width(); });
    const int h = pick(height, fixedHeight, [](const QRect &r) { return r.height(); });
    for (QRect &r : rects) {
        if (width != SizeRule::Keep || fixedWidth > 0)
            r.setWidth(w);
        if (height != SizeRule::Keep || fixedHeight > 0)
            r.setHeight(h);
    }
    return setBounds(targets, rects, QStringLiteral("Size"));
}

bool TIDEFormDesigner::alignToGrid()
{
    const QList<Component *> targets = topLevelSelection();
    QList<QRect> rects;
    for (Component *component : targets) {
        const QRect r = bounds(component);
        rects.append(QRect(snappedToGrid(r.topLeft()), r.size()));
    }
    return setBounds(targets, rects, QStringLiteral("Align to grid"));
}

bool TIDEFormDesigner::bringToFront()
{
    QStringList names;
    for (Component *component : topLevelSelection()) {
        if (!component->isWindowless())
            names.append(component->name());
    }
    if (names.isEmpty())
        return true;
    m_undoStack->push(new ZOrderCommand(this, QStringLiteral("Bring to front"), names, true));
    return true;
}

bool TIDEFormDesigner::sendToBack()
{
    QStringList names;
    for (Component *component : topLevelSelection()) {
        if (!component->isWindowless())
            names.append(component->name());
    }
    if (names.isEmpty())
        return true;
    // Lowered one after the other, the first selected ends up lowest.
    std::reverse(names.begin(), names.end());
    m_undoStack->push(new ZOrderCommand(this, QStringLiteral("Send to back"), names, false));
    return true;
}

// --- Properties ------------------------------------------------------------------------------

namespace {

// A reference is kept in a step by the name of the referenced component.
QVariant storable(TIDEFormDesigner *designer, Component *component, const QString &path,
                  const QVariant &value)
{
    if (!PropertySheet::isReference(component, path))
        return value;
    QObject *object = value.metaType().flags().testFlag(QMetaType::PointerToQObject)
                          ? *static_cast<QObject *const *>(value.constData())
                          : nullptr;
    Component *target = Component::fromObject(object);
    if (!target)
        return QString();
    // A component of another form of the project is kept by pointer: names are per form.
    if (designer->componentByName(designer->nameOf(target)) != target)
        return QVariant::fromValue(QPointer<QObject>(object));
    return designer->nameOf(target);
}

} // namespace

bool TIDEFormDesigner::changeProperty(const QList<Component *> &components, const QString &path,
                                      const QVariant &value)
{
    std::vector<PropertyChangeCommand::Entry> entries;
    std::vector<Component *> changed;
    try {
        for (Component *component : components) {
            const QVariant old = PropertySheet::read(component, path);
            PropertyChangeCommand::Entry entry{nameOf(component),
                                               storable(this, component, path, old), {}};
            PropertySheet::write(component, path, value);
            settle(component);
            changed.push_back(component);
            entry.newValue = storable(this, component, path, PropertySheet::read(component, path));
            entries.push_back(std::move(entry));
        }
    } catch (const std::exception &e) {
        // Back to the values before, as far as the components take them.
        for (size_t i = changed.size(); i-- > 0;) {
            try {
                QVariant old = entries[i].oldValue;
                if (PropertySheet::isReference(changed[i], path))
                    old = QVariant::fromValue(referencedObject(this, old));
                PropertySheet::write(changed[i], path, old);
            } catch (const std::exception &) {
                // Whatever it kept is what it shows; the first error is the one reported.
            }
        }
        return fail(QString::fromUtf8(e.what()));
    }
    const bool anyChange = std::any_of(entries.begin(), entries.end(), [](const auto &entry) {
        return entry.oldValue != entry.newValue;
    });
    if (!anyChange)
        return true;
    m_undoStack->push(new PropertyChangeCommand(this, path, std::move(entries)));
    emit formChanged();
    return true;
}

void TIDEFormDesigner::markBaseline()
{
    m_baseline = formText();
}

void TIDEFormDesigner::notifyChanged(const QString &stepName)
{
    try {
        const QString after = formText();
        const QString before = m_baseline.isNull() ? after : m_baseline;
        m_baseline.clear();
        const QStringList selected = selectedNames();
        m_undoStack->push(new FormTextCommand(this, stepName, before, after, selected, selected));
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
    emit formChanged();
}

// --- Structure -------------------------------------------------------------------------------

QString TIDEFormDesigner::formText() const
{
    return writeComponentText(m_form);
}

QString TIDEFormDesigner::uniqueName(const QString &className, const QStringList &alsoTaken) const
{
    QString base = className;
    if (base.size() > 1 && base.front() == QLatin1Char('T') && base.at(1).isUpper())
        base.remove(0, 1);
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!m_form->findComponent(name) && !alsoTaken.contains(name, Qt::CaseInsensitive)
            && m_form->name().compare(name, Qt::CaseInsensitive) != 0)
            return name;
    }
}

QList<Component *> TIDEFormDesigner::readBlocks(const QString &text, Component *parent)
{
    const std::vector<ObjectNode> blocks = parseBlocks(text);
    auto *parentWidget = qobject_cast<QWidget *>(parent ? parent->object() : nullptr);
    try {
        const std::vector<Component *> created = readComponentBlocks(blocks, m_form, parentWidget);
        return QList<Component *>(created.begin(), created.end());
    } catch (const StreamError &e) {
        throw e.inFile(QStringLiteral("Clipboard"));
    }
}

void TIDEFormDesigner::loadFormText(const QString &text)
{
    m_selection = {m_form->object()};
    const std::vector<Component *> owned = m_form->components();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        if (!(*it)->isSubComponent() && (*it)->owner() == m_form)
            (*it)->free();
    }
    readComponentText(text, m_form);
}

Component *TIDEFormDesigner::insertComponent(const QMetaObject *componentClass, Component *parent,
                                             QRect place)
{
    const QString className = Component::classNameOf(componentClass);
    Component *component = nullptr;
    try {
        component = ClassRegistry::instance().create(className, m_form);
        component->setName(uniqueName(className));
        if (auto *widget = qobject_cast<QWidget *>(component->object())) {
            QWidget *container = qobject_cast<QWidget *>((parent ? parent : m_form)->object());
            widget->setParent(container);
            QRect r = place;
            if (r.width() <= 1 || r.height() <= 1)
                r.setSize(widget->size().isValid() && !widget->size().isEmpty() ? widget->size()
                                                                                 : QSize(100, 30));
            // A new control shows its name, as in the other form designers, where its size
            // leaves room for it or grows to it (a lamp's caption would only be cut off).
            const bool room = widget->property("AutoSize").toBool()
                              || widget->width() > widget->fontMetrics().horizontalAdvance(
                                                       component->name()) + 8;
            for (const char *textProperty : {"Caption", "Text"}) {
                const QVariant current = widget->property(textProperty);
                if (room && current.typeId() == QMetaType::QString && current.toString().isEmpty())
                    widget->setProperty(textProperty, component->name());
            }
            applyBounds(component, r);
            widget->show();
        } else {
            component->setDesignPosition(place.topLeft());
        }
        const QString text = writeFormText(findNode(componentTree(m_form), component->name()));
        const QString parentName = parent && parent != m_form ? parent->name() : QString();
        const QString stepName = QStringLiteral("Insert %1").arg(component->name());
        m_undoStack->push(new InsertCommand(this, stepName, parentName, text, {component->name()}));
    } catch (const std::exception &e) {
        if (component)
            component->free();
        fail(QString::fromUtf8(e.what()));
        return nullptr;
    }
    setSelection({component});
    emit formChanged();
    return component;
}

bool TIDEFormDesigner::deleteSelection()
{
    return removeSelection(QStringLiteral("Delete"));
}

bool TIDEFormDesigner::removeSelection(const QString &stepName)
{
    const QList<Component *> targets = topLevelSelection();
    if (targets.isEmpty())
        return true;
    try {
        const QString before = formText();
        const QStringList selected = selectedNames();
        QStringList names;
        for (Component *component : targets)
            names.append(component->name());
        m_selection = {m_form->object()};
        for (const QString &name : names) {
            if (Component *component = componentByName(name))
                component->free();
        }
        const QString after = formText();
        m_undoStack->push(new FormTextCommand(this, stepName, before, after, selected, {}));
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
    emit selectionChanged();
    emit formChanged();
    return true;
}

// --- Clipboard -------------------------------------------------------------------------------

QString TIDEFormDesigner::selectionText() const
{
    const QList<Component *> targets = topLevelSelection();
    if (targets.isEmpty())
        return {};
    const ObjectNode tree = componentTree(m_form);
    QString text;
    for (Component *component : targets)
        text += writeFormText(findNode(tree, component->name()));
    return text;
}

void TIDEFormDesigner::copy() const
{
    const QString text = selectionText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool TIDEFormDesigner::cut()
{
    const QString text = selectionText();
    if (text.isEmpty())
        return true;
    QApplication::clipboard()->setText(text);
    return removeSelection(QStringLiteral("Cut"));
}

bool TIDEFormDesigner::canPaste() const
{
    return looksLikeBlocks(QApplication::clipboard()->text());
}

bool TIDEFormDesigner::pasteFromClipboard()
{
    return paste(QApplication::clipboard()->text());
}

bool TIDEFormDesigner::paste(const QString &text, Component *parent)
{
    if (!parent) {
        Component *single = singleSelected();
        parent = single && acceptsControls(single) ? single : m_form;
    }
    QString prepared;
    QStringList names;
    try {
        prepared = preparePaste(text, *this, &names);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    if (names.isEmpty())
        return fail(QStringLiteral("The text holds no components"));
    try {
        readBlocks(prepared, parent);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    m_undoStack->push(new InsertCommand(this, QStringLiteral("Paste"),
                                        parent == m_form ? QString() : parent->name(), prepared,
                                        names));
    selectNames(names);
    emit formChanged();
    return true;
}

} // namespace quenvaris::platform
